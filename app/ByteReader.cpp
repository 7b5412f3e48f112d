/*
 * Decodes numbers, texts and raw blocks from a byte view, moving one shared position forward. The
 * reads check the bytes left through Need, and a failure sticks, so a caller may chain reads and
 * look at the result once.
 */
#include "app/ByteReader.h"

#include <cstring>

// Keeps the first reason, as later failures merely follow from it. Returns false so that a read
// can end with it.
bool ByteReader::Fail(std::string why) {
  if (!failed_) {
    failed_ = true;
    error_ = std::move(why);
  }
  return false;
}

// Subtracting cannot wrap, since pos_ never passes the end; pos_ + n could overflow for a huge n.
bool ByteReader::Need(size_t n, const char* what) {
  if (failed_) return false;
  if (bytes_.size() - pos_ < n) {
    truncated_ = true;
    return Fail(std::string("it ends in the middle of ") + what);
  }
  return true;
}

bool ByteReader::Byte(uint8_t& out) {
  if (!Need(1, "a byte")) return false;
  out = static_cast<uint8_t>(bytes_[pos_++]);
  return true;
}

bool ByteReader::Varint(uint64_t& out) {
  out = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (!Need(1, "a number")) return false;
    uint8_t b = static_cast<uint8_t>(bytes_[pos_++]);
    // The tenth byte has room for bit 63 alone, so anything above 1 would overflow.
    if (shift == 63 && b > 1) return Fail("a number is too large");
    out |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return true;
  }
  return Fail("a number is too long");
}

bool ByteReader::Signed(int64_t& out) {
  uint64_t z;
  if (!Varint(z)) return false;
  // Undoes zigzag: 0, 1, 2, 3 become 0, -1, 1, -2.
  out = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
  return true;
}

bool ByteReader::Fixed32(uint32_t& out) {
  if (!Need(4, "a number")) return false;
  out = 0;
  for (int i = 0; i < 4; ++i) out |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
  return true;
}

bool ByteReader::Fixed64(uint64_t& out) {
  if (!Need(8, "a number")) return false;
  out = 0;
  for (int i = 0; i < 8; ++i) out |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
  return true;
}

bool ByteReader::Float(float& out) {
  uint32_t bits;
  if (!Fixed32(bits)) return false;
  std::memcpy(&out, &bits, sizeof out);
  return true;
}

bool ByteReader::Double(double& out) {
  uint64_t bits;
  if (!Fixed64(bits)) return false;
  std::memcpy(&out, &bits, sizeof out);
  return true;
}

bool ByteReader::Text(std::string& out, size_t maxLength) {
  uint64_t n;
  if (!Varint(n)) return false;
  // Checked before the cast and the copy, so a damaged length cannot ask for a huge text.
  if (n > maxLength) return Fail("a text is longer than " + std::to_string(maxLength) + " bytes");
  if (!Need(static_cast<size_t>(n), "a text")) return false;
  out.assign(bytes_.data() + pos_, static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return true;
}

// Hands out a view into the reader's input, not a copy: it is valid as long as those bytes are.
bool ByteReader::Raw(size_t length, std::string_view& out) {
  if (!Need(length, "a block")) return false;
  out = bytes_.substr(pos_, length);
  pos_ += length;
  return true;
}
