/*
 * Pins the digest, the text encoding and the cipher behind the protected store to published
 * answers, so that a change in their output cannot go unnoticed. Known inputs come first, then
 * round trips over different lengths, then malformed input, which has to throw instead of giving
 * partial data. The two hex helpers let binary keys and results be written as readable text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/core/PrefsCrypto.h"

namespace {
// Takes two digits at a time, so "fbff" gives two bytes; an odd last digit is dropped without
// notice.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}
std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a negative char would give a negative index into digits.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}
}  // namespace

// RFC 1321, appendix A.5.
TEST(PrefsCrypto, Md5KnownAnswers) {
  // The last input has 80 characters and so goes beyond one 64-byte MD5 block.
  struct {
    const char* in;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrefsCrypto::Md5Hex(c.in), c.digest) << c.in;
}

// RFC 4648, section 10, both ways.
TEST(PrefsCrypto, Base64KnownAnswers) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PrefsCrypto::Base64Encode(c.in), c.out);
    EXPECT_EQ(PrefsCrypto::Base64Decode(c.out), c.in);
  }
  // The bits of these two bytes split into the values 62, 63 and 60, which reaches the symbols +
  // and / that the texts above do not use.
  EXPECT_EQ(PrefsCrypto::Base64Encode(FromHex("fbff")), "+/8=");
}

TEST(PrefsCrypto, Base64RejectsWhatIsNotExactlyBase64) {
  // Covers wrong lengths, white space, too much or misplaced padding, the - and _ of the URL
  // alphabet, and bytes outside ASCII.
  for (const char* bad : {"Zm9", "Zm9v=", "Zm 9v", "Zm9v\n", "Z===", "====", "Zm=v", "Zm9-", "Zm9_", "é123"}) {
    EXPECT_THROW(PrefsCrypto::Base64Decode(bad), std::invalid_argument) << bad;
  }
}

// FIPS 81 appendix C (CBC) and the classic single-block answer; the padding block follows.
TEST(PrefsCrypto, DesCbcKnownAnswers) {
  std::string fipsKey = FromHex("0123456789abcdef");
  std::string fipsIv = FromHex("1234567890abcdef");
  std::string cipher = PrefsCrypto::DesCbcEncrypt("Now is the time for all ", fipsKey, fipsIv);
  // 24 characters fill three blocks exactly, and a whole padding block is still added, giving 32
  // bytes.
  ASSERT_EQ(cipher.size(), 32u);
  EXPECT_EQ(ToHex(cipher.substr(0, 24)), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
  EXPECT_EQ(PrefsCrypto::DesCbcDecrypt(cipher, fipsKey, fipsIv), "Now is the time for all ");

  // CBC mixes the IV into the first block by XOR, so with zero bytes the result equals that of the
  // bare block cipher.
  std::string block = PrefsCrypto::DesCbcEncrypt(FromHex("0123456789abcdef"), FromHex("133457799bbcdff1"),
                                                 std::string(8, '\0'));
  EXPECT_EQ(ToHex(block.substr(0, 8)), "85e813540f0ab405");

  // The same text as openssl enc -des-cbc gives with these key and IV.
  EXPECT_EQ(PrefsCrypto::Base64Encode(PrefsCrypto::DesCbcEncrypt(R"({"Score":0,"Meteors":0,"Level":0})", "abcdefgh",
                                                                 "12345678")),
            "jxKtmQ2kJUkB7f68ACntRpqKi2h4DtS3A/mXlXQSs7HZTybA8GFthA==");
}

TEST(PrefsCrypto, PaddingFillsToWholeBlocks) {
  for (size_t n : {0u, 1u, 7u, 8u, 9u, 16u}) {
    std::string plain(n, 'x');
    std::string cipher = PrefsCrypto::DesCbcEncrypt(plain, "abcdefgh", "12345678");
    // Padding is at least one byte long: 7 characters give 8 bytes, but 8 give 16. Even empty text
    // gives one block, which is why empty cipher text is refused below.
    EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
    EXPECT_EQ(PrefsCrypto::DesCbcDecrypt(cipher, "abcdefgh", "12345678"), plain);
  }
}

TEST(PrefsCrypto, DecryptingBadCipherTextThrows) {
  std::string good = PrefsCrypto::DesCbcEncrypt("hello", "abcdefgh", "12345678");
  std::string badPadding = good;
  // "hello" fills a single block, so index 7 is its last byte.
  badPadding[7] ^= 0x5a;  // the block deciphers to noise, its padding with it
  struct {
    const char* name;
    std::string cipher;
  } cases[] = {{"empty", ""}, {"short", good.substr(0, 5)}, {"not whole blocks", good + "x"}, {"padding", badPadding}};
  for (const auto& c : cases) {
    EXPECT_ANY_THROW(PrefsCrypto::DesCbcDecrypt(c.cipher, "abcdefgh", "12345678")) << c.name;
  }
}
