// Image blocks: their size and how PutImage draws and clips them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/recording_machine.h"

namespace {

// A block of width x height pixels whose colour is given by a function of (x, y).
template <typename Color>
std::vector<uint8_t> MakeBlock(int width, int height, Color color) {
  const int planeBytes = (width - 1) / 8 + 1;
  std::vector<uint8_t> block(4 + static_cast<std::size_t>(height) * 4 * planeBytes + 2, 0);
  block[0] = static_cast<uint8_t>((width - 1) & 0xFF);
  block[1] = static_cast<uint8_t>((width - 1) >> 8);
  block[2] = static_cast<uint8_t>((height - 1) & 0xFF);
  block[3] = static_cast<uint8_t>((height - 1) >> 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int value = color(x, y);
      for (int plane = 0; plane < 4; ++plane)  // planes 3, 2, 1, 0
        if (value & (8 >> plane))
          block[4 + (y * 4 + plane) * planeBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  return block;
}

// The colour of pixel (x, y) of a block, read straight from its planes.
int ColourIn(const std::vector<uint8_t>& block, int x, int y) {
  const int width = (block[0] | block[1] << 8) + 1;
  const int planeBytes = (width - 1) / 8 + 1;
  int value = 0;
  for (int plane = 0; plane < 4; ++plane)  // planes 3, 2, 1, 0
    if (block[4 + (y * 4 + plane) * planeBytes + x / 8] & (0x80 >> (x % 8))) value |= 8 >> plane;
  return value;
}

class Images : public ::testing::Test {
 protected:
  void SetUp() override { StartRecordingMachine(); }
};

TEST(ImageSizeRule, ByItsFormula) {
  struct Case {
    int x1, y1, x2, y2;
    unsigned size;
  };
  const Case cases[] = {
      {2, 4, 65, 98, 3046},    // a card
      {0, 0, 29, 28, 470},     // an icon
      {65, 98, 2, 4, 3046},    // corners either way round
      {0, 0, 0, 0, 10},        // one pixel
      {0, 0, 7, 0, 10},        // eight pixels fit one byte a plane
      {0, 0, 8, 0, 14},        // nine need two
      {0, 0, 639, 203, 65286}, // just fits
      {0, 0, 639, 204, 0},     // over 65535
      {0, 0, 639, 349, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
}

TEST_F(Images, CopiesEveryPixelColourZeroIncluded) {
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 639, 349);
  auto block = MakeBlock(20, 10, [](int x, int y) { return (x + y) % 16; });
  PutImage(100, 50, block, CopyPut);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(GetPixel(100 + x, 50 + y), (x + y) % 16) << x << "," << y;
  EXPECT_EQ(GetPixel(99, 50), 7);
  EXPECT_EQ(GetPixel(120, 50), 7);
  EXPECT_EQ(GetPixel(100, 60), 7);
}

TEST_F(Images, ClippingRules) {
  auto block = MakeBlock(64, 95, [](int, int) { return 9; });
  struct Case {
    int x, y;
    bool drawn;
    int lastRow;  // the last screen row drawn
  };
  const Case cases[] = {
      {-1, 10, false, 0},  {10, -1, false, 0}, {577, 10, false, 0},  // x + 63 > 639
      {576, 10, true, 104}, {0, 300, true, 349},                     // rows below 349 cut off
      {0, 349, true, 349},
      {0, 350, false, 0},  {0, 32767, false, 0},  // wholly below the screen
  };
  for (const Case& c : cases) {
    ClearDevice();
    PutImage(c.x, c.y, block, CopyPut);
    int painted = 0, lastRow = -1;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x)
        if (GetPixel(x, y) == 9) {
          ++painted;
          lastRow = y;
        }
    if (!c.drawn) {
      EXPECT_EQ(painted, 0) << "at " << c.x << "," << c.y;
      continue;
    }
    EXPECT_EQ(lastRow, c.lastRow) << "at " << c.x << "," << c.y;
    EXPECT_EQ(painted, 64 * (c.lastRow - c.y + 1)) << "at " << c.x << "," << c.y;
  }
}

TEST_F(Images, BitsPastTheWidthAreIgnored) {
  auto block = MakeBlock(3, 1, [](int, int) { return 15; });
  for (int plane = 0; plane < 4; ++plane) block[4 + plane] = 0xFF;  // all eight bits set
  PutImage(10, 10, block, CopyPut);
  EXPECT_EQ(GetPixel(12, 10), 15);
  EXPECT_EQ(GetPixel(13, 10), 0);
}

TEST_F(Images, AHeaderClaimingMoreThanTheBlockDrawsOnlyTheRowsPresent) {
  auto block = MakeBlock(16, 40, [](int, int) { return 6; });
  block.resize(4 + 10 * 4 * 2);  // ten whole rows of data
  PutImage(0, 0, block, CopyPut);
  EXPECT_EQ(GetPixel(0, 9), 6);
  EXPECT_EQ(GetPixel(15, 9), 6);
  EXPECT_EQ(GetPixel(0, 10), 0);
  block.resize(3);
  ClearDevice();
  PutImage(0, 0, block, CopyPut);  // not even a header
  EXPECT_EQ(GetPixel(0, 0), 0);
}

TEST_F(Images, EachWayOfCombiningMeetsWhatLayBeneath) {
  struct Way {
    int op;
    const char* name;
    int (*result)(int below, int drawn);
  };
  const Way ways[] = {
      {CopyPut, "copy", [](int, int drawn) { return drawn; }},
      {XORPut, "xor", [](int below, int drawn) { return below ^ drawn; }},
      {OrPut, "or", [](int below, int drawn) { return below | drawn; }},
      {AndPut, "and", [](int below, int drawn) { return below & drawn; }},
      {NotPut, "not", [](int, int drawn) { return 15 - drawn; }},
  };
  auto below = [](int x, int y) { return (x * 7 + y * 3) % 16; };
  auto drawn = [](int x, int y) { return (x * 5 + y * 11 + 3) % 16; };
  const int top = 40;
  for (int left : {100, 101})  // a block starting on either pixel of a pair
  for (int width : {1, 2, 3, 8, 13, 21}) {
    auto block = MakeBlock(width, 4, drawn);
    for (const Way& way : ways) {
      for (int y = top - 1; y <= top + 4; ++y)
        for (int x = left - 2; x <= left + width + 9; ++x) PutPixel(x, y, below(x, y));
      PutImage(left, top, block, way.op);
      for (int y = top - 1; y <= top + 4; ++y)
        for (int x = left - 2; x <= left + width + 9; ++x) {
          const bool inside = x >= left && x < left + width && y >= top && y < top + 4;
          const int expected = inside ? way.result(below(x, y), drawn(x - left, y - top)) : below(x, y);
          ASSERT_EQ(GetPixel(x, y), expected)
              << way.name << ", " << width << " wide from " << left << ", at " << x << "," << y;
        }
    }
  }
}

// Pictures are drawn again and again (each board build draws the same cards): whatever the
// page keeps to speed that up, every block must draw as its own bytes say, however little it
// differs from one drawn before.
TEST_F(Images, EachBlockDrawsItsOwnBytesHoweverLittleItDiffersFromOnesBefore) {
  const int width = 21, height = 5, left = 200, top = 100;
  const auto original = MakeBlock(width, height, [](int x, int y) { return (x * 3 + y * 7) % 16; });
  auto expectDrawn = [&](const std::vector<uint8_t>& block, const std::string& what) {
    ClearDevice();
    PutImage(left, top, block, CopyPut);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(GetPixel(left + x, top + y), ColourIn(block, x, y)) << what << ", at " << x << "," << y;
  };
  expectDrawn(original, "the first block");
  const std::size_t rowsEnd = 4 + static_cast<std::size_t>(height) * 4 * 3;
  for (std::size_t at = 4; at < rowsEnd; ++at) {
    auto changed = original;
    changed[at] ^= 0x10;
    expectDrawn(changed, "one bit changed in byte " + std::to_string(at));
    expectDrawn(original, "the first block again after byte " + std::to_string(at));
  }
}

TEST_F(Images, ABlockDrawnAgainIsCutAndCombinedByItsNewPlace) {
  const auto block = MakeBlock(16, 30, [](int x, int y) { return (x + 2 * y) % 16; });
  PutImage(0, 0, block, CopyPut);
  ClearDevice();
  PutImage(300, 330, block, CopyPut);  // only 20 of its rows are on the page
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(GetPixel(300 + x, 330 + y), (x + 2 * y) % 16) << x << "," << y;
  PutImage(300, 330, block, XORPut);  // the same block over itself: nothing is left
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(GetPixel(300 + x, 330 + y), 0) << x << "," << y;
}

TEST_F(Images, MoreBlocksThanThePageKeepsAllDrawRight) {
  std::vector<std::vector<uint8_t>> blocks;
  for (int n = 0; n < 200; ++n)
    blocks.push_back(MakeBlock(9, 3, [n](int x, int y) { return (x * n + y + n / 16) % 16; }));
  for (int round = 0; round < 2; ++round)
    for (int n = 0; n < 200; ++n) {
      PutImage(50, 50, blocks[static_cast<std::size_t>(n)], CopyPut);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
          ASSERT_EQ(GetPixel(50 + x, 50 + y), ColourIn(blocks[static_cast<std::size_t>(n)], x, y))
              << "block " << n << " in round " << round << ", at " << x << "," << y;
    }
}

}  // namespace
