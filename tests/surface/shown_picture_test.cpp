// Where the screen shows in an output of any size and how the two scaling steps sample it.
#include <gtest/gtest.h>

#include "platform/surface/shown_picture.h"

namespace {

using platform::PictureBox;
using platform::SharpSamples;
using platform::ShowScreenIn;

TEST(ShownPicture, TheLargestFourByThreeBoxCentredWithTheSmallestWholeFactorsThatReachIt) {
  struct Case {
    int w, h;
    PictureBox box;
    int fx, fy;
  };
  const Case cases[] = {
      {1000, 700, {33, 0, 933, 700}, 2, 2},     // wider than 4:3: bars left and right
      {1366, 768, {171, 0, 1024, 768}, 2, 3},
      {1600, 1200, {0, 0, 1600, 1200}, 3, 4},   // exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}, 3, 4},
      {960, 720, {0, 0, 960, 720}, 2, 3},       // the window as it opens
      {640, 480, {0, 0, 640, 480}, 1, 2},       // the page's own width: no step across
      {800, 1200, {0, 300, 800, 600}, 2, 2},    // taller than 4:3: bars above and below
      {640, 350, {87, 0, 466, 350}, 1, 1},      // smaller than the page: only filtered
      {0, 0, {0, 0, 0, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    const platform::ShownPicture shown = ShowScreenIn(c.w, c.h);
    EXPECT_EQ(shown.box, c.box) << c.w << " x " << c.h;
    EXPECT_EQ(shown.prescaleX, c.fx) << c.w << " x " << c.h;
    EXPECT_EQ(shown.prescaleY, c.fy) << c.w << " x " << c.h;
  }
}

TEST(ShownPicture, APointOfTheOutputFindsThePagePixelUnderIt) {
  const platform::ShownPicture shown = ShowScreenIn(1920, 1080);  // box 240..1679 x 0..1079
  struct Case {
    int x, y;
    bool on;
    int pageX, pageY;
  };
  const Case cases[] = {
      {240, 0, true, 0, 0},        {1679, 1079, true, 639, 349}, {960, 540, true, 320, 175},
      {239, 500, false, 0, 0},     {1680, 500, false, 0, 0},     {500, -1, false, 0, 0},
      {500, 1080, false, 0, 0},
  };
  for (const Case& c : cases) {
    int px = -1, py = -1;
    ASSERT_EQ(platform::PagePointAt(shown, c.x, c.y, px, py), c.on) << c.x << ", " << c.y;
    if (c.on) {
      EXPECT_EQ((std::pair{px, py}), (std::pair{c.pageX, c.pageY})) << c.x << ", " << c.y;
    }
  }
  int px = 0, py = 0;
  EXPECT_FALSE(platform::PagePointAt(ShowScreenIn(0, 0), 0, 0, px, py));
}

TEST(ShownPicture, AWholeMultipleOfThePageShowsEachPixelAsItsOwnBlock) {
  const auto samples = SharpSamples(350, 2, 700);
  for (int i = 0; i < 700; ++i) {
    EXPECT_EQ(samples[i].first, i / 2) << i;
    EXPECT_EQ(samples[i].secondShare, 0) << i;
  }
}

TEST(ShownPicture, OnlyTheSeamsBetweenNeighboursBlendAndEachPixelsMiddleIsMostlyItsOwn) {
  struct Case {
    int page, factor, box;
  };
  // The sizes the window and the page meet: 933, 1024, 1440, 1600 across; 700, 768, 1080 down.
  const Case cases[] = {{640, 2, 933}, {640, 2, 1024}, {640, 3, 1440}, {640, 3, 1600},
                        {350, 2, 700}, {350, 3, 768},  {350, 4, 1080}, {350, 4, 1200}};
  for (const Case& c : cases) {
    const auto samples = SharpSamples(c.page, c.factor, c.box);
    ASSERT_EQ(static_cast<int>(samples.size()), c.box);
    int whole = 0;
    for (int i = 0; i < c.box; ++i) {
      const platform::SharpSample& s = samples[i];
      ASSERT_TRUE(s.second == s.first || s.second == s.first + 1) << c.box << " at " << i;
      ASSERT_GE(s.secondShare, 0);
      ASSERT_LT(s.secondShare, 256);
      if (i > 0) {
        ASSERT_GE(s.first, samples[i - 1].first) << c.box << " at " << i;
      }
      if (s.secondShare == 0) ++whole;
    }
    // The place at each pixel's middle shows it at least half.
    for (int p = 0; p < c.page; ++p) {
      const platform::SharpSample& s = samples[static_cast<std::size_t>((2 * p + 1) * c.box / (2 * c.page))];
      const int own = (s.first == p ? 256 - s.secondShare : 0) + (s.second == p ? s.secondShare : 0);
      EXPECT_GE(own, 128) << c.box << ": pixel " << p;
    }
    // Half the box or more shows pixels whole; filtered straight from the page, without the whole
    // step, most places would blend.
    EXPECT_GE(whole, c.box / 2) << c.box;
  }
}

}  // namespace
