// Where each drawing primitive paints, and where it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/surface/screen.h"
#include "support/recording_machine.h"

namespace {

// Sets the recording machine up anew before each test: the counts over a whole page and the checks
// for 0 rely on nothing being there but what the test drew.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override { StartRecordingMachine(); }
  // Counts the pixels of a value on the active page.
  static int CountOf(int value) {
    int n = 0;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x) n += GetPixel(x, y) == value;
    return n;
  }
};

struct PixelCase {
  int x, y, value;
};

// Expects rather than asserts, so one run names every wrong pixel of the list.
void ExpectPixels(const std::vector<PixelCase>& cases) {
  for (const PixelCase& c : cases)
    EXPECT_EQ(GetPixel(c.x, c.y), c.value) << "at (" << c.x << ", " << c.y << ")";
}

TEST_F(Drawing, BarFillsInclusiveCornersWithoutOutline) {
  SetColor(15);
  SetFillStyle(SolidFill, 4);
  Bar(120, 15, 490, 315);
  ExpectPixels({{120, 15, 4}, {490, 315, 4}, {300, 200, 4}, {119, 15, 0}, {491, 315, 0},
                {120, 14, 0}, {490, 316, 0}});
  // Both corners belong to the bar: 490 - 120 + 1 = 371 columns and 315 - 15 + 1 = 301 rows.
  EXPECT_EQ(CountOf(4), 371 * 301);
  EXPECT_EQ(CountOf(15), 0) << "a bar has no outline";
}

// A row drawn from and to either pixel of the pairs a page keeps together paints exactly its
// pixels, whichever way it is drawn.
TEST_F(Drawing, ARowPaintsFromItsFirstPixelToItsLastAndNoFurther) {
  struct Way {
    const char* name;
    int color;
    void (*draw)(int x1, int x2, int y);
  };
  const Way ways[] = {
      {"line", 12, [](int x1, int x2, int y) { SetColor(12); Line(x1, y, x2, y); }},
      {"solid bar", 12, [](int x1, int x2, int y) { SetFillStyle(SolidFill, 12); Bar(x1, y, x2, y); }},
      {"empty bar", 0, [](int x1, int x2, int y) { SetFillStyle(0, 12); Bar(x1, y, x2, y); }},  // empty fill
  };
  // Both ends fall on even and on odd columns: 100-101 is one whole pair, 101-102 is half of each
  // of two pairs, and 1-638 leaves out just the outermost columns.
  const int spans[][2] = {{100, 100}, {101, 101}, {100, 101}, {101, 102}, {100, 103}, {101, 104}, {0, 639}, {1, 638}};
  const int y = 20;
  for (const Way& way : ways)
    for (const auto& span : spans) {
      // Painted anew for each span, since the one before left its pixels and the bars their own
      // fill style. Colour 7 is neither 12 nor 0, so a pixel missed and a pixel too many both
      // show.
      SetFillStyle(SolidFill, 7);
      Bar(0, y - 1, 639, y + 1);
      way.draw(span[0], span[1], y);
      for (int x = 0; x <= 639; ++x) {
        const int expected = x >= span[0] && x <= span[1] ? way.color : 7;
        ASSERT_EQ(GetPixel(x, y), expected) << way.name << " " << span[0] << "-" << span[1] << ", at " << x;
      }
      ASSERT_EQ(GetPixel(span[0], y - 1), 7) << way.name << ": the row above";
      ASSERT_EQ(GetPixel(span[1], y + 1), 7) << way.name << ": the row below";
    }
}

TEST_F(Drawing, BarWithCornersReversedAndBeyondTheScreen) {
  SetFillStyle(SolidFill, 2);
  // The corners are put in order and the bar is cut at 639 and 349, which leaves columns 600-639
  // and rows 340-349, 40 by 10.
  Bar(639 + 50, 349 + 50, 600, 340);
  ExpectPixels({{600, 340, 2}, {639, 349, 2}, {599, 340, 0}});
  EXPECT_EQ(CountOf(2), 40 * 10);
}

TEST_F(Drawing, ColoursCountByTheirLowFourBits) {
  // 20 is 16 + 4, so colour 4 remains; likewise 27 gives 11, 30 gives 14 and 17 gives 1.
  SetColor(20);
  EXPECT_EQ(GetColor(), 4);
  SetFillStyle(SolidFill, 27);
  Bar(0, 0, 0, 0);
  PutPixel(5, 5, 30);
  ExpectPixels({{0, 0, 11}, {5, 5, 14}});
  SetBkColor(17);
  EXPECT_EQ(GetBkColor(), 1);
}

TEST_F(Drawing, EmptyFillPaintsPixelValueZero) {
  // A ground of 9 first: on a cleared page, painting 0 would look the same as painting nothing.
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 20, 20);
  SetFillStyle(0, 9);
  Bar(5, 5, 10, 10);
  ExpectPixels({{5, 5, 0}, {10, 10, 0}, {4, 4, 9}, {11, 11, 9}});
}

// Patterns as drawn: each repeats every eight pixels across and down, lined up with the
// screen, not with the bar; clear bits paint 0.
TEST_F(Drawing, PatternedBarsLineUpWithTheScreen) {
  // The function set says whether the pattern paints the pixel at a screen position; where it does
  // not, a pixel inside the bar must be 0.
  struct Case {
    int pattern;
    const char* name;
    bool (*set)(int x, int y);
  };
  const Case cases[] = {
      {2, "lines", [](int, int y) { return (y & 3) < 2; }},
      {3, "light slashes", [](int x, int y) { return ((x + y) & 7) == 7; }},
      {7, "hatch", [](int x, int y) { return (y & 3) == 0 || (x & 3) == 0; }},
      {9, "interleave", [](int x, int y) { return ((x >> 1) + (y & 1)) % 2 == 0; }},
  };
  for (const Case& c : cases) {
    SetFillStyle(SolidFill, 5);
    Bar(0, 0, 639, 349);
    SetFillStyle(c.pattern, 12);
    // Neither 13 nor 22 is a multiple of eight, so a pattern counted from the bar's corner would
    // come out shifted. The lines, for one, begin with a clear row here, as 22 & 3 is 2; counted
    // from the bar they would begin with a painted one.
    Bar(13, 22, 50, 40);
    // Goes two rows and three columns beyond the bar on each side, where the ground of 5 must be
    // left.
    for (int y = 20; y <= 42; ++y)
      for (int x = 10; x <= 53; ++x) {
        const bool inside = x >= 13 && x <= 50 && y >= 22 && y <= 40;
        const int expected = !inside ? 5 : c.set(x, y) ? 12 : 0;
        ASSERT_EQ(GetPixel(x, y), expected) << c.name << " at (" << x << ", " << y << ")";
      }
  }
}

TEST_F(Drawing, WholeRowBarsStopAtTheirLastRow) {
  SetFillStyle(SolidFill, 3);
  Bar(0, 100, 639, 101);
  // Only rows 348 and 349 of this bar are on the screen; with rows 100 and 101 that makes four
  // whole rows.
  Bar(-5, 348, 700, 400);
  EXPECT_EQ(CountOf(3), 640 * 4);
  ExpectPixels({{0, 99, 0}, {639, 99, 0}, {0, 100, 3}, {639, 101, 3}, {0, 102, 0}, {0, 347, 0},
                {0, 348, 3}, {639, 349, 3}});
  SetFillStyle(0, 3);
  // Empties everything from row 101 to row 348, so of the four rows only the first and the last,
  // 100 and 349, remain.
  Bar(0, 101, 639, 348);
  EXPECT_EQ(CountOf(3), 640 * 2);
  ExpectPixels({{0, 100, 3}, {639, 100, 3}, {0, 101, 0}, {639, 348, 0}, {0, 349, 3}});
}

TEST_F(Drawing, RectangleOnePixelWide) {
  SetColor(15);
  Rectangle(130, 35, 480, 300);
  ExpectPixels({{130, 35, 15}, {480, 35, 15}, {130, 300, 15}, {480, 300, 15}, {300, 35, 15},
                {130, 200, 15}, {131, 36, 0}, {300, 34, 0}, {300, 36, 0}, {129, 200, 0}, {131, 200, 0}});
  // Top and bottom are 480 - 130 + 1 = 351 pixels each. The sides add 300 - 35 - 1 = 264 each,
  // their corners being counted already.
  EXPECT_EQ(CountOf(15), 2 * 351 + 2 * 264) << "351 x 266 pixels, outline only";
}

TEST_F(Drawing, ThickLinesAreThreePixelsWide) {
  SetColor(14);
  SetLineStyle(0, 0, ThickWidth);
  Line(0, 290, 639, 290);
  ExpectPixels({{0, 289, 14}, {0, 290, 14}, {0, 291, 14}, {639, 291, 14}, {320, 288, 0}, {320, 292, 0}});
  // The line is widened up and down but not lengthened, so it covers three rows of 640.
  EXPECT_EQ(CountOf(14), 3 * 640);
  Line(100, 10, 100, 100);  // mostly down: widened across
  ExpectPixels({{99, 50, 14}, {100, 50, 14}, {101, 50, 14}, {98, 50, 0}, {102, 50, 0}});
}

TEST_F(Drawing, ThicknessBelowThreeDrawsOnePixel) {
  for (int thickness : {0, 1, 2}) {
    // Without this, a line drawn too wide in one pass would still be counted in the next.
    ClearDevice();
    SetLineStyle(0, 0, thickness);
    Line(0, 100, 639, 100);
    // No colour was set, so this is also the drawing colour of a fresh start, 15.
    EXPECT_EQ(CountOf(15), 640) << "thickness " << thickness;
  }
}

TEST_F(Drawing, LineEndsAreBothDrawn) {
  Line(10, 10, 20, 15);
  ExpectPixels({{10, 10, 15}, {20, 15, 15}});
  // A line from a point to itself still paints that one pixel.
  Line(300, 300, 300, 300);
  ExpectPixels({{300, 300, 15}});
}

TEST_F(Drawing, CircleCorrectsForTheAspect) {
  SetColor(15);
  Circle(120, 200, 80);  // radii 80 across and 80 * 7750 div 10000 = 62 down
  ExpectPixels({{40, 200, 15}, {200, 200, 15}, {120, 138, 15}, {120, 262, 15}, {39, 200, 0},
                {201, 200, 0}, {120, 137, 0}, {120, 263, 0}, {120, 200, 0}, {41, 200, 0}});
}

TEST_F(Drawing, FillEllipseFillsThenOutlinesInTheDrawingColour) {
  SetColor(14);
  SetFillStyle(SolidFill, 1);
  // Unlike Circle, the radii are taken as given, without a correction for the aspect: 60 down
  // reaches rows 114 and 234. The point (50, 124) lies in the box around the ellipse but outside
  // the curve, 50 * 50 + 50 * 50 being more than 60 * 60.
  FillEllipse(100, 174, 60, 60);
  ExpectPixels({{100, 174, 1}, {100, 115, 1}, {41, 174, 1},          // inside
                {40, 174, 14}, {160, 174, 14}, {100, 114, 14}, {100, 234, 14},  // outline
                {39, 174, 0}, {161, 174, 0}, {100, 113, 0}, {100, 235, 0}, {50, 124, 0}});
}

TEST_F(Drawing, FillPolyFillsAndOutlines) {
  SetColor(15);
  SetFillStyle(SolidFill, 3);
  const PointType triangle[] = {{100, 300}, {200, 100}, {300, 300}};
  // The first point is not repeated at the end: FillPoly closes the figure itself, which (200,
  // 300) on the side from the last point back to the first shows.
  FillPoly(3, triangle);
  ExpectPixels({{200, 250, 3}, {200, 150, 3},                // inside
                {100, 300, 15}, {300, 300, 15}, {200, 100, 15}, {200, 300, 15}, {150, 200, 15},
                {99, 300, 0}, {301, 300, 0}, {200, 99, 0}, {200, 301, 0}, {120, 200, 0}});
}

TEST_F(Drawing, ClearDeviceClearsOnlyTheActivePageAndHomesThePosition) {
  SetFillStyle(SolidFill, 5);
  SetActivePage(1);
  // Both pages are filled before one is cleared, so that clearing the wrong page, or both, would
  // show in the counts.
  Bar(0, 0, 639, 349);
  SetActivePage(0);
  Bar(0, 0, 639, 349);
  ClearDevice();
  EXPECT_EQ(CountOf(0), 640 * 350);
  SetActivePage(1);
  EXPECT_EQ(CountOf(5), 640 * 350);
  ClearViewPort();
  EXPECT_EQ(CountOf(0), 640 * 350);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
}

TEST_F(Drawing, BackgroundColourShowsAtOnceOnEveryPage) {
  std::vector<uint32_t> shown(640 * 350);
  SetBkColor(1);
  // Nothing has been drawn on page 1, so its pixels hold 0 and show whatever the background colour
  // is.
  SetVisualPage(1);
  platform::RenderScreen(shown.data());
  EXPECT_EQ(shown[0], 0x0000AAu);
  SetVisualPage(0);
  // The pixels are not touched; only the colour shown for value 0 changes, so the same page comes
  // out black.
  SetBkColor(0);
  platform::RenderScreen(shown.data());
  EXPECT_EQ(shown[0], 0x000000u);
  PutPixel(0, 0, 14);
  platform::RenderScreen(shown.data());
  EXPECT_EQ(shown[0], 0xFFFF55u);
}

TEST_F(Drawing, TheScreenAsCanvasBytesIsTheSameScreenRedGreenBlueThenOpaque) {
  // Every colour side by side, one of them the background's; the canvas's bytes of each pixel
  // are its red, green and blue, then 255.
  SetBkColor(9);
  // Pixel 0 gets value 0 and so shows the background, as do the pixels from 16 on, which are never
  // drawn.
  for (int c = 0; c < 16; ++c) PutPixel(c, 0, c);
  std::vector<uint32_t> words(640 * 350), canvas(640 * 350);
  platform::RenderScreen(words.data());
  platform::RenderScreen(canvas.data(), platform::PixelFormat::RgbaBytes);
  // Read byte by byte, because the canvas format is defined by the order of bytes in memory,
  // whereas the plain words hold red in bits 16-23, green in 8-15 and blue in 0-7.
  const auto* bytes = reinterpret_cast<const uint8_t*>(canvas.data());
  for (int i : {0, 1, 4, 6, 9, 14, 15, 16, 640 * 350 - 1}) {
    SCOPED_TRACE("pixel " + std::to_string(i));
    const uint32_t word = words[static_cast<std::size_t>(i)];
    const uint8_t* pixel = bytes + 4 * i;
    EXPECT_EQ(pixel[0], word >> 16 & 255);
    EXPECT_EQ(pixel[1], word >> 8 & 255);
    EXPECT_EQ(pixel[2], word & 255);
    EXPECT_EQ(pixel[3], 255);
  }
  EXPECT_EQ(words[6], 0xAA5500u) << "brown, as the screen shows it";
  EXPECT_EQ(words[16], 0x5555FFu) << "the background, colour 9";
}

TEST_F(Drawing, PagesDrawnAndShownSeparately) {
  // Drawing goes to page 1 while page 0 is shown, so the pixel must stay out of sight until page 1
  // is made the visual page.
  SetActivePage(1);
  SetVisualPage(0);
  PutPixel(3, 3, 12);
  EXPECT_EQ(platform::PageColor(1, 3, 3), 12);
  EXPECT_EQ(platform::PageColor(0, 3, 3), 0);
  std::vector<uint32_t> shown(640 * 350);
  platform::RenderScreen(shown.data());
  // The words run row by row, 640 to a row, so pixel (3, 3) is word 3 * 640 + 3 = 1923.
  EXPECT_EQ(shown[3 * 640 + 3], 0x000000u);
  SetVisualPage(1);
  platform::RenderScreen(shown.data());
  EXPECT_EQ(shown[3 * 640 + 3], 0xFF5555u);
}

}  // namespace
