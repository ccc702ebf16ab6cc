// The screen as a backend reads it: the colour numbers shown, one a byte or two a byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "platform/surface/screen.h"
#include "support/recording_machine.h"

namespace {

using platform::ScreenHeight;
using platform::ScreenWidth;

// Every pair of colours side by side somewhere, on the page shown.
void DrawEveryPairOfColours() {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; x += 2) {
      PutPixel(x, y, (x / 2 + y) % 16);
      PutPixel(x + 1, y, (x / 32 + y / 3) % 16);
    }
}

TEST(Screen, PairsShowTheColoursShownWhateverTheBackground) {
  StartRecordingMachine();
  DrawEveryPairOfColours();
  std::vector<uint8_t> pairs(ScreenWidth / 2 * ScreenHeight), colors(ScreenWidth * ScreenHeight);
  platform::RenderGraphicsPairs(pairs.data(), 0, ScreenHeight);
  ASSERT_EQ(std::set<uint8_t>(pairs.begin(), pairs.end()).size(), 256u) << "not every pair is drawn";
  for (int background : {0, 1, 9, 15}) {
    SCOPED_TRACE(background);
    SetBkColor(background);
    platform::RenderGraphicsPairs(pairs.data(), 0, ScreenHeight);
    platform::RenderScreenColors(colors.data());
    for (int i = 0; i < ScreenWidth / 2 * ScreenHeight; ++i) {
      const int left = colors[2 * i], right = colors[2 * i + 1];
      ASSERT_EQ(pairs[i], left | right << 4) << "pixels " << 2 * i % ScreenWidth << " and " << (2 * i + 1) % ScreenWidth
                                             << " of row " << 2 * i / ScreenWidth;
    }
    // One row on its own is that row.
    std::vector<uint8_t> row(ScreenWidth / 2);
    platform::RenderGraphicsPairs(row.data(), 200, 201);
    EXPECT_TRUE(std::equal(row.begin(), row.end(), pairs.begin() + 200 * ScreenWidth / 2));
  }
}

}  // namespace
