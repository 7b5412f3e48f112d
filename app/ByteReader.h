#pragma once
// Reads what ByteWriter wrote. Every read checks the bytes left; once a read fails the reader
// stays failed, and `error` says what was missing.
#include <cstdint>
#include <string>
#include <string_view>

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool Byte(uint8_t& out);
  bool Varint(uint64_t& out);
  bool Signed(int64_t& out);
  bool Fixed32(uint32_t& out);
  bool Fixed64(uint64_t& out);
  bool Float(float& out);
  bool Double(double& out);
  // At most `maxLength` bytes; a longer text is an error.
  bool Text(std::string& out, size_t maxLength);
  bool Raw(size_t length, std::string_view& out);

  size_t left() const { return failed_ ? 0 : bytes_.size() - pos_; }
  size_t position() const { return pos_; }
  bool failed() const { return failed_; }
  // Failed for want of bytes.
  bool truncated() const { return truncated_; }
  const std::string& error() const { return error_; }
  // Marks the reader failed with a reason of the caller's.
  bool Fail(std::string why);

 private:
  bool Need(size_t n, const char* what);

  std::string_view bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
  bool truncated_ = false;
  std::string error_;
};
