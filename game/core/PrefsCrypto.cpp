#include "game/core/PrefsCrypto.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/base64.h>
#include <cryptopp/des.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>

#include <stdexcept>

namespace PrefsCrypto {
namespace {
const CryptoPP::byte* Bytes(std::string_view s) { return reinterpret_cast<const CryptoPP::byte*>(s.data()); }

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
  std::string out;
  CryptoPP::Weak::MD5 md5;
  CryptoPP::StringSource(Bytes(bytes), bytes.size(), true,
                         new CryptoPP::HashFilter(md5, new CryptoPP::HexEncoder(new CryptoPP::StringSink(out), false)));
  return out;
}

std::string DesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  CheckBlock(key, "key");
  CheckBlock(iv, "initialisation vector");
  CryptoPP::CBC_Mode<CryptoPP::DES>::Encryption enc(Bytes(key), key.size(), Bytes(iv));
  std::string out;
  CryptoPP::StringSource(Bytes(plain), plain.size(), true,
                         new CryptoPP::StreamTransformationFilter(enc, new CryptoPP::StringSink(out),
                                                                  CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING));
  return out;
}

std::string DesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  CheckBlock(key, "key");
  CheckBlock(iv, "initialisation vector");
  CryptoPP::CBC_Mode<CryptoPP::DES>::Decryption dec(Bytes(key), key.size(), Bytes(iv));
  std::string out;
  CryptoPP::StringSource(Bytes(cipher), cipher.size(), true,
                         new CryptoPP::StreamTransformationFilter(dec, new CryptoPP::StringSink(out),
                                                                  CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING));
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  CryptoPP::StringSource(Bytes(bytes), bytes.size(), true,
                         new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false));
  return out;
}

std::string Base64Decode(std::string_view text) {
  // Crypto++'s decoder skips what it does not know; a stored text must be exact.
  if (text.size() % 4 != 0) {
    throw std::invalid_argument("The input is not a valid Base-64 string: its length is not a multiple of 4");
  }
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i + padding < text.size(); ++i) {
    if (!IsBase64Char(text[i])) {
      throw std::invalid_argument("The input is not a valid Base-64 string: it contains a non-base 64 character");
    }
  }
  std::string out;
  CryptoPP::StringSource(Bytes(text), text.size(), true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(out)));
  return out;
}

}  // namespace PrefsCrypto
