/*
 * Encodes numbers and texts by appending to one byte string; the wider writes all end in Byte,
 * apart from a text's own bytes.
 */
#include "app/ByteWriter.h"

#include <cstring>

void ByteWriter::Varint(uint64_t v) {
  while (v >= 0x80) {
    // The high bit says more follows: 300 becomes 0xAC, then 0x02.
    Byte(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  Byte(static_cast<uint8_t>(v));
}

void ByteWriter::Fixed32(uint32_t v) {
  for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::Fixed64(uint64_t v) {
  for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::Float(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  Fixed32(bits);
}

void ByteWriter::Double(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  Fixed64(bits);
}

void ByteWriter::Text(std::string_view text) {
  Varint(text.size());
  bytes_.append(text);
}
