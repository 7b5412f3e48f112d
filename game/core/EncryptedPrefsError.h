#pragma once
// Raised by the protected store's cipher: a stored text that is not Base64, or whose cipher text
// has the wrong length or padding. It is thrown nested, so std::rethrow_if_nested reaches the
// underlying error.
#include <stdexcept>
#include <string>

class EncryptedPrefsError : public std::runtime_error {
 public:
  explicit EncryptedPrefsError(const std::string& message) : std::runtime_error(message) {}
};
