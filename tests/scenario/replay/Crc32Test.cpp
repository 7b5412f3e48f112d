// The replay's checksum is the standard CRC-32, so files written before it was our own still
// open: the check values everyone publishes, and a committed replay's last four bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/ByteReader.h"
#include "app/Crc32.h"

TEST(Crc32, GivesTheStandardCheckValues) {
  const struct {
    std::string bytes;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string("\xff\x00\x80\x7f", 4), 0x04782D0Bu},  // high bits and a zero byte
  };
  for (const auto& c : cases) EXPECT_EQ(Crc32(c.bytes), c.crc) << c.bytes;
}

TEST(Crc32, MatchesTheChecksumOfAReplayWrittenBefore) {
  std::ifstream in(std::string(UFOCAT_SOURCE_DIR) + "/fuzz/corpus/fuzz_replay/headless", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), kCrc32Size);
  uint32_t carried = 0;
  ByteReader tail(std::string_view(file).substr(file.size() - kCrc32Size));
  ASSERT_TRUE(tail.Fixed32(carried));
  EXPECT_EQ(Crc32(std::string_view(file).substr(0, file.size() - kCrc32Size)), carried);
}
