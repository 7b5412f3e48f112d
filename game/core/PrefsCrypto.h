#pragma once
// The cipher and digest pieces under the protected store: DES-CBC with PKCS#7 padding, MD5 and
// standard Base64. Byte strings travel in std::string.
#include <string>
#include <string_view>

namespace PrefsCrypto {

// 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// `key` and `iv` are 8 bytes each. Decrypting throws (a CryptoPP::Exception) when the length is
// not a whole number of blocks or the padding is wrong.
std::string DesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::string DesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// Alphabet with "+" and "/", "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: whole groups of four, alphabet characters only, padding only at the end. Throws
// std::invalid_argument on anything else.
std::string Base64Decode(std::string_view text);

}  // namespace PrefsCrypto
