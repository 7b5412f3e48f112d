// The icon's picture work: shrinking the big drawing and cutting the rounded tile.
#include <gtest/gtest.h>

#include "app/IconTile.h"

namespace {
uint8_t AlphaAt(const std::vector<uint8_t>& rgba, int size, int x, int y) {
  return rgba[(static_cast<size_t>(y) * size + x) * 4 + 3];
}
}  // namespace

TEST(IconTile, ShrinkTakesTheMeanOfEachBlock) {
  // 4 x 4 pixels in four 2 x 2 blocks; the top left block mixes 10, 20, 30 and 41 in red.
  std::vector<uint8_t> big(4 * 4 * 4, 0);
  auto set = [&](int x, int y, uint8_t r, uint8_t a) {
    big[(y * 4 + x) * 4] = r;
    big[(y * 4 + x) * 4 + 3] = a;
  };
  set(0, 0, 10, 255), set(1, 0, 20, 255), set(0, 1, 30, 255), set(1, 1, 41, 255);
  for (int y = 0; y < 2; ++y) {
    for (int x = 2; x < 4; ++x) set(x, y, 200, 0);
  }
  std::vector<uint8_t> small = IconTile::Shrink(big, 2, 2);
  ASSERT_EQ(small.size(), 2u * 2 * 4);
  EXPECT_EQ(small[0], 25);   // (10 + 20 + 30 + 41) / 4, rounded
  EXPECT_EQ(small[3], 255);
  EXPECT_EQ(small[4], 200);  // the top right block, from columns 2 and 3
  EXPECT_EQ(small[7], 0);
  EXPECT_EQ(small[8], 0);    // the lower blocks stay black and clear
  // A picture smaller than asked for gives a clear icon, not a read past its end.
  std::vector<uint8_t> none = IconTile::Shrink(std::vector<uint8_t>(10, 255), 2, 2);
  EXPECT_EQ(none, std::vector<uint8_t>(2 * 2 * 4, 0));
}

TEST(IconTile, CutLeavesTheCornersClearAndTheMiddleWhole) {
  for (int size : {16, 48, 128, 512}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
    IconTile::Cut(rgba, size);
    const int last = size - 1, mid = size / 2;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}, {mid, 0}, {0, mid}}) {
      EXPECT_EQ(AlphaAt(rgba, size, x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(AlphaAt(rgba, size, mid, mid), 255);
    // Just inside the margin on a straight side: whole.
    EXPECT_EQ(AlphaAt(rgba, size, mid, size / 16 + 1), 255);
    // The rounded corner is blended: pixels of the corner's square are partly covered.
    int soft = 0;
    for (int y = 0; y < size / 4; ++y) {
      for (int x = 0; x < size / 4; ++x) {
        uint8_t a = AlphaAt(rgba, size, x, y);
        soft += a > 0 && a < 255;
      }
    }
    EXPECT_GE(soft, 2);
    // The same on every side.
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_FLOAT_EQ(IconTile::Coverage(x, y, size), IconTile::Coverage(last - x, y, size));
        ASSERT_FLOAT_EQ(IconTile::Coverage(x, y, size), IconTile::Coverage(y, x, size));
      }
    }
  }
}
