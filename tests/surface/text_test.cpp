// Bitmap and stroked text: where glyphs land, what they leave alone, how sizes scale.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/fonts/builtin_fonts.h"
#include "platform/platform.h"
#include "platform/surface/stroke_metrics.h"
#include "support/harness.h"
#include "support/recording_machine.h"

namespace {

// The stroked tests set no colour before they look for value 15, so they count on the text colour
// that StartRecordingMachine leaves. Run for every test, it also keeps one test's page and text
// style out of the next.
class Text : public ::testing::Test {
 protected:
  void SetUp() override { StartRecordingMachine(); }
};

// The bounding box of every pixel of a value on the active page.
struct Box {
  // The start values lie outside the page on the wrong side, so the first match replaces all four.
  // If nothing matches, right stays -1, which the test of spaces relies on.
  int left = 10000, top = 10000, right = -1, bottom = -1;
};
// Edges are inclusive: a box from 100 to 115 is 16 pixels wide.
Box BoxOf(int value) {
  Box b;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (GetPixel(x, y) == value) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST_F(Text, BitmapGlyphsDrawOnlyTheirPixels) {
  SetFillStyle(SolidFill, 4);
  Bar(0, 0, 100, 100);
  SetColor(15);
  OutTextXY(10, 20, "Hg");
  for (int ch = 0; ch < 2; ++ch) {
    const uint8_t* glyph = platform::fonts::Bitmap8x8[static_cast<unsigned char>("Hg"[ch])];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // The top bit is the leftmost pixel: column 0 tests 0x80 and column 7 tests 0x01.
        bool set = glyph[row] & (0x80 >> col);
        EXPECT_EQ(GetPixel(10 + 8 * ch + col, 20 + row), set ? 15 : 4) << "char " << ch << " " << col << "," << row;
      }
  }
  // Two 8-pixel cells from x = 10 cover 10 to 25, so 9 and 26 are the first columns outside and
  // must keep the bar's colour.
  EXPECT_EQ(GetPixel(9, 20), 4);
  EXPECT_EQ(GetPixel(26, 20), 4);
}

TEST_F(Text, TheBitmapFontIsARealFont) {
  // Every printable character but the space has pixels; letters differ from one another.
  for (int ch = 33; ch < 127; ++ch) {
    int bits = 0;
    for (int row = 0; row < 8; ++row) bits += __builtin_popcount(platform::fonts::Bitmap8x8[ch][row]);
    EXPECT_GT(bits, 0) << "character " << ch;
  }
  EXPECT_NE(0, std::memcmp(platform::fonts::Bitmap8x8['A'], platform::fonts::Bitmap8x8['B'], 8));
  int spaceBits = 0;
  // The row bytes are unsigned and cannot cancel out, so a sum of 0 means that each row is empty.
  for (int row = 0; row < 8; ++row) spaceBits += platform::fonts::Bitmap8x8[' '][row];
  EXPECT_EQ(spaceBits, 0);
}

TEST_F(Text, SpacesLeaveTheScreenAsItWas) {
  SetFillStyle(SolidFill, 2);
  Bar(0, 0, 200, 20);
  SetColor(14);
  OutTextXY(0, 0, "     ");
  EXPECT_EQ(BoxOf(14).right, -1);
}

TEST_F(Text, BitmapSizesScaleTheCell) {
  struct Case {
    int size;
    int cell;
  };
  for (Case c : {Case{0, 8}, Case{1, 8}, Case{2, 16}, Case{3, 24}}) {
    ClearDevice();
    SetTextStyle(DefaultFont, 0, c.size);
    SetColor(15);
    OutTextXY(100, 100, "\xDB\xDB");  // full blocks fill their cells
    Box b = BoxOf(15);
    EXPECT_EQ(b.left, 100) << "size " << c.size;
    EXPECT_EQ(b.top, 100) << "size " << c.size;
    // For size 3 the two cells take 48 pixels, so the last column is 147 and the last row 123.
    EXPECT_EQ(b.right, 100 + 2 * c.cell - 1) << "size " << c.size;
    EXPECT_EQ(b.bottom, 100 + c.cell - 1) << "size " << c.size;
  }
}

TEST_F(Text, StrokedSizesScaleTheDesignSize) {
  SetTextStyle(TriplexFont, 0, 4);
  OutTextXY(50, 100, "HHHH");
  Box design = BoxOf(15);
  // Indexed by size - 1. Size 4 has factor 1, which is why the reference box above is drawn at
  // that size.
  const double factors[] = {3.0 / 5, 2.0 / 3, 3.0 / 4, 1, 4.0 / 3, 5.0 / 3, 2, 5.0 / 2, 3, 4};
  for (int size = 1; size <= 10; ++size) {
    ClearDevice();
    SetTextStyle(TriplexFont, 0, size);
    OutTextXY(10, 10, "HHHH");
    Box b = BoxOf(15);
    double expected = (design.bottom - design.top) * factors[size - 1];
    // Only the height is compared, so the different starting points don't matter. Two pixels are
    // allowed for rounding scaled strokes.
    EXPECT_NEAR(b.bottom - b.top, expected, 2.0) << "size " << size;
    EXPECT_EQ(GetTextSettings().charSize, size);
  }
}

TEST_F(Text, SansSerifIsAnotherStrokedFont) {
  SetTextStyle(SansSerifFont, 0, 4);
  OutTextXY(10, 10, "Sans");
  Box sans = BoxOf(15);
  ClearDevice();
  SetTextStyle(TriplexFont, 0, 4);
  OutTextXY(10, 10, "Sans");
  Box triplex = BoxOf(15);
  EXPECT_GT(sans.right, 10);
  EXPECT_NE(sans.right, triplex.right);
}

TEST_F(Text, TheSplashTitleFitsTheScreenWithAMargin) {
  SetTextStyle(TriplexFont, 0, 7);
  // Three copies, each two pixels further right and down, make one thick title; the box below
  // encloses them all.
  for (int offset : {0, 2, 4}) OutTextXY(49 + offset, 116 + offset, "Tolvane Software.");
  Box b = BoxOf(15);
  EXPECT_GE(b.top, 116);
  EXPECT_LE(b.right, 639 - 32) << "room on the right";
  EXPECT_LT(b.bottom, 185) << "clear of the notice line below";
  EXPECT_GT(b.right - b.left, 400) << "a title across most of the screen";
}

TEST_F(Text, ScriptFontFallsBackToTheBitmapFont) {
  std::filesystem::path here = std::filesystem::current_path();
  // The font file is looked for in the current folder, so an empty one makes it missing. The old
  // folder is restored at the end for the tests that follow.
  std::filesystem::current_path(ScratchFolder("no-script-font"));
  SetTextStyle(ScriptFont, 0, 7);
  EXPECT_EQ(GraphResult(), grFontNotFound);
  EXPECT_EQ(GraphErrorMsg(grFontNotFound), "Font file not found (SCRI.CHR)");
  TextSettingsType t = GetTextSettings();
  EXPECT_EQ(t.font, DefaultFont);
  EXPECT_EQ(t.charSize, 1);

  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // SetTextStyle opens it.
  std::ofstream("SCRI.CHR") << "not a font we can read";
  SetTextStyle(ScriptFont, 1, 7);
  EXPECT_EQ(GraphResult(), grInvalidFont);
  EXPECT_EQ(GraphErrorMsg(grInvalidFont), "Invalid font file (SCRI.CHR)");
  EXPECT_EQ(GetTextSettings().font, DefaultFont);
  EXPECT_EQ(GetTextSettings().direction, 1) << "the direction asked for stays";
  std::filesystem::current_path(here);
}

}  // namespace
