/*
 * Implements the digest, cipher and text encoding for stored records. Both cipher directions check
 * the key and IV, fetch a keyed mode object kept between calls, and push the text through a
 * padding filter. Wrong sizes and malformed Base64 throw instead of giving a partial result.
 */
#include "game/core/PrefsCrypto.h"

// Has to be defined before md5.h is included, since that header tests for it.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/base64.h>
#include <cryptopp/des.h>
#include <cryptopp/filters.h>
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>

#include <stdexcept>

namespace PrefsCrypto {
namespace {
const CryptoPP::byte* Bytes(std::string_view s) { return reinterpret_cast<const CryptoPP::byte*>(s.data()); }

// The exact size matters most for the IV: it is handed to Crypto++ as a bare pointer, so a shorter
// one would be read past its end.
void CheckBlock(std::string_view part, const char* what) {
  if (part.size() != CryptoPP::DES::BLOCKSIZE) {
    throw std::invalid_argument(std::string("DES ") + what + " must be 8 bytes");
  }
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string Md5Hex(std::string_view bytes) {
  CryptoPP::byte digest[CryptoPP::Weak::MD5::DIGESTSIZE];
  CryptoPP::Weak::MD5().CalculateDigest(digest, Bytes(bytes), bytes.size());
  static const char* digits = "0123456789abcdef";
  std::string out(2 * sizeof digest, '0');
  for (size_t i = 0; i < sizeof digest; ++i) {
    // High half first: a byte of 0xAF becomes "af".
    out[2 * i] = digits[digest[i] >> 4];
    out[2 * i + 1] = digits[digest[i] & 15];
  }
  return out;
}

namespace {
// The key schedule costs more than a short record's cipher: it is made once per key and IV and
// only the chaining is reset for each text.
template <class Mode>
Mode& Cipher(std::string_view key, std::string_view iv) {
  CheckBlock(key, "key");
  CheckBlock(iv, "initialisation vector");
  static Mode mode;
  static std::string madeFor;
  // Both parts are exactly 8 bytes here, so the joined 16 bytes stand for one key and IV pair
  // without a separator.
  std::string wanted = std::string(key) + std::string(iv);
  if (madeFor != wanted) {
    mode.SetKeyWithIV(Bytes(key), key.size(), Bytes(iv));
    madeFor = wanted;
  } else {
    // Without this reset the first block would be chained to the end of the previous text.
    mode.Resynchronize(Bytes(iv));
  }
  // Encryption and decryption each have their own static object; a caller must finish with it
  // before asking for the same direction again.
  return mode;
}

std::string Run(CryptoPP::StreamTransformation& mode, std::string_view in) {
  std::string out;
  // The filter owns the sink, which appends to `out`. Padding adds 1 to 8 bytes, so 5 bytes
  // encrypt to 8 and 8 bytes to 16.
  CryptoPP::StreamTransformationFilter filter(mode, new CryptoPP::StringSink(out),
                                              CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING);
  filter.Put(Bytes(in), in.size());
  // Flushes the last block; when decrypting, this is where bad padding throws.
  filter.MessageEnd();
  return out;
}
}  // namespace

std::string DesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  return Run(Cipher<CryptoPP::CBC_Mode<CryptoPP::DES>::Encryption>(key, iv), plain);
}

std::string DesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  return Run(Cipher<CryptoPP::CBC_Mode<CryptoPP::DES>::Decryption>(key, iv), cipher);
}

std::string Base64Encode(std::string_view bytes) {
  CryptoPP::Base64Encoder encoder(nullptr, false);
  encoder.Put(Bytes(bytes), bytes.size());
  encoder.MessageEnd();
  // With no attached target the encoder holds its output, so its size is known after MessageEnd.
  std::string out(static_cast<size_t>(encoder.MaxRetrievable()), '\0');
  encoder.Get(reinterpret_cast<CryptoPP::byte*>(out.data()), out.size());
  return out;
}

std::string Base64Decode(std::string_view text) {
  // Crypto++'s decoder skips what it does not know; a stored text must be exact.
  if (text.size() % 4 != 0) {
    throw std::invalid_argument("The input is not a valid Base-64 string: its length is not a multiple of 4");
  }
  // At most two "=" count as padding: "QQ==" leaves two characters to check, while "Q===" fails on
  // its second. Empty text passes and decodes to nothing.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i + padding < text.size(); ++i) {
    if (!IsBase64Char(text[i])) {
      throw std::invalid_argument("The input is not a valid Base-64 string: it contains a non-base 64 character");
    }
  }
  CryptoPP::Base64Decoder decoder;
  decoder.Put(Bytes(text), text.size());
  decoder.MessageEnd();
  std::string out(static_cast<size_t>(decoder.MaxRetrievable()), '\0');
  decoder.Get(reinterpret_cast<CryptoPP::byte*>(out.data()), out.size());
  return out;
}

}  // namespace PrefsCrypto
