// The box's rows as the window draws them itself: a row of the screen scaled across, and rows
// blended and copied into memory wherever it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "platform/surface/box_rows.h"
#include "platform/surface/palette.h"

namespace {

using platform::PackedRowBytes;
using platform::PaletteRgb;
using platform::ScreenWidth;

// Channel by channel, taking share 256ths of b's colour.
uint32_t Mixed(int a, int b, int share) {
  // The two weights add up to 256, so the shift by 8 brings the sum back to a byte, rounding down:
  // x 0, y 255 and share 128 give 32640 >> 8 = 127. Share 0 gives x exactly.
  auto channel = [&](uint8_t x, uint8_t y) { return static_cast<uint32_t>((x * (256 - share) + y * share) >> 8); };
  const platform::Rgb& p = PaletteRgb[static_cast<std::size_t>(a)];
  const platform::Rgb& q = PaletteRgb[static_cast<std::size_t>(b)];
  return channel(p.r, q.r) << 16 | channel(p.g, q.g) << 8 | channel(p.b, q.b);
}

// Two pixels share a byte, the even column in the low four bits: in 0xF0 column 0 is colour 0 and
// column 1 is colour 15.
int ColorOf(const std::vector<uint8_t>& row, int x) { return x % 2 == 0 ? row[x / 2] & 15 : row[x / 2] >> 4; }

TEST(BoxRows, EachColumnOfTheBoxBlendsItsTwoPixelsOfTheRow) {
  // A fixed seed, so a failure comes back with the same rows.
  std::mt19937 random(7);
  std::vector<std::vector<uint8_t>> rows;
  for (int i = 0; i < 20; ++i) {
    std::vector<uint8_t> row(PackedRowBytes);
    for (uint8_t& pair : row) pair = static_cast<uint8_t>(random());
    rows.push_back(row);
  }
  rows.push_back(std::vector<uint8_t>(PackedRowBytes, 0xF0));  // colours 0 and 15 by turns
  rows.push_back(std::vector<uint8_t>(PackedRowBytes, 0x00));
  bool beyondTheTables = false;
  // The common sizes, one smaller than the page, and sizes whose seams fall at many places.
  for (int width : {960, 933, 1024, 1440, 1600, 466, 640, 641, 1111, 2559}) {
    SCOPED_TRACE(width);
    // The second argument is the width over ScreenWidth rounded up, and at least 1: for a screen
    // of 640, width 466 gives 1, 641 and 960 give 2, and 1440 gives 3.
    const auto samples = platform::SharpSamples(ScreenWidth, std::max(1, (width + ScreenWidth - 1) / ScreenWidth), width);
    std::set<int> shares;
    for (const platform::SharpSample& s : samples) shares.insert(s.secondShare);
    // At least one width must need more different shares than MostTables, or the last check fails:
    // the way without a table would have gone untested.
    beyondTheTables = beyondTheTables || shares.size() > platform::AcrossTheBox::MostTables;
    platform::AcrossTheBox across;
    across.SampleAs(samples);
    ASSERT_EQ(across.Width(), static_cast<std::size_t>(width));
    std::vector<uint32_t> out(static_cast<std::size_t>(width));
    for (const auto& row : rows) {
      across.Scale(row.data(), out.data());
      for (int x = 0; x < width; ++x) {
        const platform::SharpSample& s = samples[static_cast<std::size_t>(x)];
        // Compared exactly, so Scale has to round down just as Mixed does.
        ASSERT_EQ(out[static_cast<std::size_t>(x)], Mixed(ColorOf(row, s.first), ColorOf(row, s.second), s.secondShare))
            << "column " << x << " of page pixels " << s.first << " and " << s.second << " at " << s.secondShare;
      }
    }
  }
  EXPECT_TRUE(beyondTheTables) << "no size blends columns without a table";
}

TEST(BoxRows, RowsAreBlendedAndCopiedWhereverTheyLieAndNothingBeside) {
  std::mt19937 random(11);
  // The pixels below are cut to 24 bits, so none of them can equal the guard.
  constexpr uint32_t Guard = 0xDEADBEEF;
  for (std::size_t width : {1u, 3u, 4u, 5u, 17u, 960u}) {
    for (std::size_t offset = 0; offset < 4; ++offset) {  // words from a sixteen-byte boundary
      SCOPED_TRACE(std::to_string(width) + " pixels, " + std::to_string(offset) + " words in");
      std::vector<uint32_t> a(width), b(width);
      for (std::size_t i = 0; i < width; ++i) {
        a[i] = random() & 0xFFFFFF;
        b[i] = random() & 0xFFFFFF;
      }
      for (int share : {0, 1, 128, 255}) {
        std::vector<uint32_t> memory(width + 8, Guard);
        // The address % 16 / 4 is how many words memory starts past a boundary; taking it off and
        // adding 4 lands on the next boundary, and offset counts from there. Out starts between
        // word 1 and word 7, so out[-1] and out[width] both stay inside the width + 8 words.
        uint32_t* out = memory.data() + 4 + offset - reinterpret_cast<std::uintptr_t>(memory.data()) % 16 / 4;
        platform::BlendRows(a.data(), b.data(), share, out, width);
        // Comes after the row is written and before any of it is read back.
        platform::FinishRows();
        for (std::size_t i = 0; i < width; ++i) ASSERT_EQ(out[i], platform::Blend(a[i], b[i], share)) << "pixel " << i;
        EXPECT_EQ(out[-1], Guard);
        EXPECT_EQ(out[width], Guard);
      }
      // New memory, so the guards judge the copy alone and no blended pixel can pass for a copied
      // one.
      std::vector<uint32_t> memory(width + 8, Guard);
      uint32_t* out = memory.data() + 4 + offset - reinterpret_cast<std::uintptr_t>(memory.data()) % 16 / 4;
      platform::CopyRow(a.data(), out, width);
      platform::FinishRows();
      EXPECT_TRUE(std::equal(a.begin(), a.end(), out));
      EXPECT_EQ(out[-1], Guard);
      EXPECT_EQ(out[width], Guard);
    }
  }
}

}  // namespace
