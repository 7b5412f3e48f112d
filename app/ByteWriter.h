#pragma once
// Appends the replay's little pieces to a byte string: unsigned varints (7 bits a byte, low
// first), zigzag varints for signed numbers, and fixed-width little-endian floats and doubles.
#include <cstdint>
#include <string>
#include <string_view>

class ByteWriter {
 public:
  void Byte(uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void Varint(uint64_t v);
  void Signed(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Fixed32(uint32_t v);
  void Fixed64(uint64_t v);
  void Float(float f);
  void Double(double d);
  // A length, then the bytes.
  void Text(std::string_view text);
  void Raw(std::string_view bytes) { bytes_.append(bytes); }

  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};
