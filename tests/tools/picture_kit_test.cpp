// The GRF format as the tools write and read it, the byte budget, the screen's pixel shape, and
// putting pictures into the 16 colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dither.h"
#include "exif.h"
#include "grf.h"
#include "palette.h"
#include "picture_slots.h"
#include "scale.h"
#include "screen_shape.h"

using namespace picture_kit;

namespace {

// A 10 x 2 picture written out by hand: B = 2 bytes a plane row; planes 3, 2, 1, 0.
// Row 0: pixels 0-3 are 8, 4, 2, 1 (one plane each), pixel 9 is 15, the rest 0.
// Row 1: pixel 0 is 5 (planes 2 and 0), pixel 8 is 10 (planes 3 and 1).
const std::vector<uint8_t> HandMade = {
    9,    0,    1,    0,                                          // width - 1, height - 1
    0x80, 0x40, 0x40, 0x40, 0x20, 0x40, 0x10, 0x40,               // row 0: planes 3, 2, 1, 0
    0x00, 0x80, 0x80, 0x00, 0x00, 0x80, 0x80, 0x00,               // row 1
};

// Pixels not set here must be 0, because the hand-written bytes have no bits for them.
IndexedImage HandMadePicture() {
  IndexedImage picture(10, 2);
  picture.Set(0, 0, 8);
  picture.Set(1, 0, 4);
  picture.Set(2, 0, 2);
  picture.Set(3, 0, 1);
  picture.Set(9, 0, 15);
  picture.Set(0, 1, 5);
  picture.Set(8, 1, 10);
  return picture;
}

TEST(Grf, WritesPlanesHighestFirstAndTheLeftmostPixelInBitSeven) {
  std::vector<uint8_t> expected = HandMade;
  // The header and two rows of four 2-byte planes make 4 + 2 * 4 * 2 = 20 bytes; the encoder must
  // fill up to the requested 40 with zeros.
  expected.resize(40, 0);
  EXPECT_EQ(EncodeGrf(HandMadePicture(), 40), expected);
}

TEST(Grf, ReadsWhatItsHeaderDescribesAndIgnoresTheRest) {
  std::vector<uint8_t> file = HandMade;
  // The filler is 0xFF and not 0, so that a decoder taking bytes from beyond the 20 described ones
  // would produce wrong colours instead of passing unnoticed.
  file.resize(3046, 0xFF);
  const IndexedImage picture = DecodeGrf(file);
  EXPECT_EQ(picture.width, 10);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, HandMadePicture().pixels);
}

TEST(Grf, RefusesFilesTooShortForTheirHeader) {
  // Three bytes don't even hold the four-byte header. The next case has a full header but lacks
  // the last byte of the last plane, and exactly 20 bytes are enough.
  EXPECT_THROW(DecodeGrf(std::vector<uint8_t>{9, 0, 1}), GrfError);
  std::vector<uint8_t> cut = HandMade;
  cut.pop_back();
  EXPECT_THROW(DecodeGrf(cut), GrfError);
  EXPECT_NO_THROW(DecodeGrf(HandMade));
}

TEST(Grf, ByteBudgetOfCardsAndIcons) {
  struct Case {
    int width, height;
    std::size_t fileSize;
    bool fits;
  };
  // A picture needs 4 + 4 * B * height bytes, where B is the width divided by 8, rounded up. 96 x
  // 63 takes 4 + 48 * 63 = 3028 and fits a card, while 96 x 64 takes 3076 and does not. One pixel
  // more than 64 across costs a whole byte in each plane row: 65 x 95 takes 3424. For icons, 30 x
  // 29 takes 468 bytes and 30 x 30 takes 484.
  const Case cases[] = {
      {64, 95, CardFileSize, true},  {80, 76, CardFileSize, true}, {88, 69, CardFileSize, true},
      {96, 63, CardFileSize, true},  {96, 64, CardFileSize, false}, {65, 95, CardFileSize, false},
      {88, 70, CardFileSize, false}, {8, 760, CardFileSize, true},  {8, 761, CardFileSize, false},
      {30, 29, IconFileSize, true},  {30, 30, IconFileSize, false}, {33, 29, IconFileSize, false},
      {0, 10, CardFileSize, false},  {10, 0, CardFileSize, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitsInFile(c.width, c.height, c.fileSize), c.fits) << c.width << " x " << c.height;
    // Sizes with a zero side are put to FitsInFile alone; no picture is made of them. For the
    // others the encoder must agree with FitsInFile: a file of exactly the requested size, or a
    // GrfError.
    if (c.width > 0 && c.height > 0) {
      IndexedImage picture(c.width, c.height);
      if (c.fits)
        EXPECT_EQ(EncodeGrf(picture, c.fileSize).size(), c.fileSize);
      else
        EXPECT_THROW(EncodeGrf(picture, c.fileSize), GrfError);
    }
  }
}

TEST(PictureSlots, EverySlotFitsItsBytesAndNamesGoByTheProgramsNames) {
  for (const PictureSlot& slot : {AbcCardSlot, NumberCardSlot, RhymeCardSlot, IconSlot, PlainCardSlot})
    EXPECT_TRUE(FitsInFile(slot.width, slot.height, slot.fileSize)) << slot.width << " x " << slot.height;
  struct Case {
    const char* name;
    int width;
  };
  // The width tells which slot was chosen. A folder in front and the case of the extension make no
  // difference, but another extension does: a.png gets 64, the width for names that match no
  // special slot, as do ab.GRF, 10.GRF and a bare .GRF.
  const Case cases[] = {{"a.GRF", 96},       {"pictures/Z.grf", 96}, {"usaflag.GRF", 96}, {"0.GRF", 88},
                        {"9.GRF", 88},       {"stiks.GRF", 80},      {"S1.GRF", 30},      {"q1.GRF", 30},
                        {"ab.GRF", 64},      {"a.png", 64},          {"10.GRF", 64},      {".GRF", 64}};
  for (const Case& c : cases) EXPECT_EQ(SlotForFileName(c.name).width, c.width) << c.name;
  EXPECT_TRUE(IsProgramPictureName("Face.GRF"));
  // The whole name has to match; a known name with a letter added is not enough.
  EXPECT_FALSE(IsProgramPictureName("faces.GRF"));
}

TEST(PictureSlots, CardNamesGiveTheFileNamesTheProgramOpens) {
  struct Case {
    const char* cardName;
    const char* fileName;  // "" when it is no card's name
  };
  // A card name is given bare: with an extension or a folder it is refused, even when the rest is
  // known. The file name comes back in lower case whatever the case typed, so Cir gives cir.GRF.
  const Case cases[] = {
      {"g", "g.GRF"},   {"G", "g.GRF"},       {"7", "7.GRF"},       {"0", "0.GRF"},     {"usaflag", "usaflag.GRF"},
      {"Cir", "cir.GRF"}, {"pkup", "pkup.GRF"}, {"S1", "s1.GRF"},   {"q1", "q1.GRF"},   {"granny", ""},
      {"g.GRF", ""},    {"g.png", ""},        {"pictures/g", ""},   {"10", ""},         {"", ""},
      {"faces", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramFileNameOf(c.cardName), c.fileName) << c.cardName;
}

TEST(ScreenShape, ThePageShowsAtFourToThree) {
  EXPECT_EQ(ShownRows(350), 480);
  struct Case {
    int rows, zoom, shown;
  };
  // The boards' cards as the screen shows them, and twice that.
  const Case cases[] = {{49, 1, 67}, {69, 1, 95}, {75, 1, 103}, {29, 1, 40}, {49, 2, 134}, {1, 1, 1}, {1, 2, 3}};
  // Rows are multiplied by zoom * 480 / 350 and rounded once at the end. 49 rows give 67.2, so 67.
  // One row at zoom 2 gives 2.74, so 3, which doubling the rounded result for zoom 1 would miss.
  for (const Case& c : cases) EXPECT_EQ(ShownRows(c.rows, c.zoom), c.shown) << c.rows << " rows at " << c.zoom;
}

// A picture whose every pixel is different, so that a wrong row or column shows.
IndexedImage Numbered(int width, int height) {
  IndexedImage picture(width, height);
  // Going down one row changes the value by 3 + x modulo 16. In the five columns the stretching
  // test uses, that is 3 to 7 and never 0, so neighbouring rows differ in every column and a row
  // off by one is noticed.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Set(x, y, static_cast<uint8_t>((x * 7 + y * 3 + x * y) % 16));
  return picture;
}

ColourImage InTrueColour(const IndexedImage& picture) {
  ColourImage colour(picture.width, picture.height);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const Rgb& c = Palette[picture.pixels[i]];
    // Alpha is 255 throughout, so the comparison of picked rows depends on colour alone.
    colour.pixels[i] = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  }
  return colour;
}

// Each pixel zoom wide, the rows as they are.
IndexedImage Widened(const IndexedImage& picture, int zoom) {
  // This is the expected result of picking rows, which undoes the stretching downwards but leaves
  // each pixel zoom wide.
  IndexedImage wide(picture.width * zoom, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < wide.width; ++x) wide.Set(x, y, picture.At(x / zoom, y));
  return wide;
}

TEST(ScreenShape, StretchingShowsEachRowForItsShareAndPickingGivesTheRowsBack) {
  for (const int rows : {1, 2, 7, 29, 49, 69, 75, 350})
    for (const int zoom : {1, 2, 3}) {
      const IndexedImage picture = Numbered(5, rows);
      const IndexedImage shown = StretchToShown(picture, zoom);
      ASSERT_EQ(shown.width, 5 * zoom);
      ASSERT_EQ(shown.height, ShownRows(rows, zoom));
      // Every row shows, in order, each on one or two shown rows at zoom 1 (480/350 of a row).
      std::vector<int> shownFor(static_cast<std::size_t>(rows), 0);
      int last = 0;
      for (int y = 0; y < shown.height; ++y) {
        const int row = RowShownAt(y, rows, zoom);
        // Rows may repeat but must not go back. Together with the count below, which wants each
        // row at least zoom times, this rules out both a skipped row and a wrong order.
        ASSERT_GE(row, last);
        last = row;
        ++shownFor[static_cast<std::size_t>(row)];
        for (int x = 0; x < shown.width; ++x) ASSERT_EQ(shown.At(x, y), picture.At(x / zoom, row));
      }
      // A row's fair share is zoom * 480 / 350 shown rows, about 1.37 at zoom 1 and 4.11 at zoom
      // 3. Whole rows can only come near that, hence a range from zoom to twice zoom.
      for (int n : shownFor) {
        EXPECT_GE(n, zoom) << rows << " rows at " << zoom;
        EXPECT_LE(n, 2 * zoom) << rows << " rows at " << zoom;
      }
      // The zoom must be recoverable from the two sizes alone, since a reader of a stretched
      // picture has nothing else to go by.
      EXPECT_EQ(ShownZoom(shown.width, shown.height, 5, rows), zoom);
      const ColourImage picked = PickShownRows(InTrueColour(shown), rows, zoom);
      const ColourImage wanted = InTrueColour(Widened(picture, zoom));
      EXPECT_EQ(picked.pixels, wanted.pixels) << rows << " rows at " << zoom;
    }
}

TEST(ScreenShape, OnlyAPictureAsStretchingMakesItCountsAsShown) {
  struct Case {
    int width, height, zoom;
  };
  // For a 96 x 49 slot the shown heights are 67, 134 and 202 (201.6 rounded). Width and height
  // must agree on one zoom: 192 x 67 has the width of zoom 2 with the height of zoom 1, so the
  // answer is 0, as it is for the unstretched 96 x 49.
  const Case cases[] = {{96, 67, 1}, {192, 134, 2}, {288, 202, 3}, {96, 49, 0}, {96, 68, 0},
                        {192, 67, 0}, {95, 67, 0},  {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ShownZoom(c.width, c.height, 96, 49), c.zoom) << c.width << " x " << c.height;
}

TEST(Palette, EachColourIsNearestToItself) {
  // All three lookups must return the index itself for a palette colour; otherwise a picture
  // already in the 16 colours would change on its way through.
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = Palette[static_cast<std::size_t>(i)];
    EXPECT_EQ(NearestColour(c.r, c.g, c.b), i);
    EXPECT_EQ(AreaColour(c.r, c.g, c.b), i);
    EXPECT_EQ(ExactColour(c), i);
  }
  // ExactColour does not settle for a near match: -1 means the colour is not in the palette.
  EXPECT_EQ(ExactColour({1, 2, 3}), -1);
}

TEST(Palette, AnAreaOfAPaleColourTakesTheStrongColourOfItsHue) {
  struct Case {
    uint32_t rgb;
    uint8_t area;
    const char* what;
  };
  // Plain distance would choose differently here. The pink (255, 188, 216) is only about 77 away
  // from (255, 255, 255), yet it has to become LightRed so that the blossom doesn't vanish into
  // white. Greys and near-whites have no clear hue and go by lightness.
  const Case cases[] = {
      {0xFFBCD8, LightRed, "pale pink blossom"}, {0xBEBEBE, LightGray, "grey elephant"},
      {0x606060, DarkGray, "dark grey"},         {0xAC5811, Brown, "cookie brown"},
      {0xFFCA28, Yellow, "warm yellow"},         {0x87C244, Green, "leaf green"},
      {0xA9E7FF, LightCyan, "pale sky blue"},    {0xFFFDF8, White, "off-white"},
      {0x101010, Black, "near black"},           {0x1B65A6, LightBlue, "deep blue"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AreaColour(static_cast<float>(c.rgb >> 16), static_cast<float>((c.rgb >> 8) & 0xFF),
                         static_cast<float>(c.rgb & 0xFF)),
              c.area)
        << c.what;
}

// The value is stored as given, so a caller wanting transparency must pass channels already
// multiplied by alpha.
ColourImage Solid(int width, int height, uint32_t argb) {
  ColourImage image(width, height);
  std::fill(image.pixels.begin(), image.pixels.end(), argb);
  return image;
}

TEST(Dither, KeepsTheSixteenColoursAsTheyAre) {
  // The canvas starts as 0, so columns 1 to 15 match only if the layer was really drawn. Each
  // column borders on other colours, which would show any error spread from one pixel to the next.
  IndexedImage canvas(16, 4, 0);
  ColourImage layer(16, 4);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 4; ++y) {
      const Rgb& c = Palette[static_cast<std::size_t>(x)];
      layer.pixels[static_cast<std::size_t>(y * 16 + x)] = 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
    }
  DitherOnto(canvas, layer);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas.At(x, y), x);
}

TEST(Dither, LeavesTheCanvasWhereTheLayerIsMostlyTransparent) {
  IndexedImage canvas(8, 8, White);
  // Alpha 0x7F is 127, just below half of 255, so this is the last value that must leave the
  // canvas alone.
  ColourImage layer = Solid(8, 8, 0x7F000000u);  // half transparent black, premultiplied
  // Index 9 in a picture 8 wide is column 1 of row 1, away from the edges, with transparent pixels
  // all round that must not pick up its colour.
  layer.pixels[9] = 0xFF0000AAu;                 // one opaque blue pixel
  DitherOnto(canvas, layer);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(canvas.pixels[static_cast<std::size_t>(i)], i == 9 ? Blue : White) << i;
}

TEST(Dither, AnAreaOfOneColourIsOneOfTheSixteenNotADotPattern) {
  // Pale colours lie far from any of the 16: error diffusion would mix them from dots.
  for (const uint32_t rgb : {0xFFBCD8u, 0xBEC8D2u, 0xF29F58u, 0x00002Bu, 0x808080u}) {
    IndexedImage canvas(40, 40, White);
    DitherOnto(canvas, Solid(40, 40, 0xFF000000u | rgb));
    const uint8_t area = AreaColour(static_cast<float>(rgb >> 16), static_cast<float>((rgb >> 8) & 0xFF),
                                    static_cast<float>(rgb & 0xFF));
    // All 40 * 40 = 1600 pixels must have the one colour, so a single stray dot fails the test.
    EXPECT_EQ(std::count(canvas.pixels.begin(), canvas.pixels.end(), area), 1600) << std::hex << rgb;
  }
}

TEST(Dither, ShadingIsMixedInTheRightShare) {
  // Black to blue (0, 0, 170) across 48 pixels: each group of 8 columns is as blue on average
  // as the shading there, which one colour for a band could not be.
  IndexedImage canvas(48, 16, Black);
  ColourImage ramp(48, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x)
      ramp.pixels[static_cast<std::size_t>(y * 48 + x)] = 0xFF000000u | static_cast<uint32_t>(x * 170 / 47);
  DitherOnto(canvas, ramp);
  for (int group = 0; group < 6; ++group) {
    double blue = 0, wanted = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = group * 8; x < group * 8 + 8; ++x) {
        ASSERT_TRUE(canvas.At(x, y) == Black || canvas.At(x, y) == Blue) << x << ", " << y;
        blue += canvas.At(x, y) == Blue ? 170 : 0;
        wanted += x * 170 / 47;
      }
    // A group holds 8 columns of 16 rows, so 128 pixels. The first one has blues 0, 3, 7, 10, 14,
    // 18, 21 and 25, on average 12.25. A tolerance of 12 levels is worth about nine blue pixels
    // out of the 128.
    EXPECT_NEAR(blue / 128, wanted / 128, 12) << "columns " << group * 8 << " on";
  }
}

TEST(Dither, TheOutlineTakesThePicturesOwnColourWithNoRingOfDots) {
  // A disc with a soft edge over a white canvas, coral as the octopus is or grey as the
  // elephant: one colour inside, white outside, no pixel of a third colour on the edge.
  for (const uint32_t rgb : {0xFF7043u, 0xBEC8D2u}) {
    IndexedImage canvas(40, 40, White);
    ColourImage disc(40, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        // The share of the pixel inside the disc: 1 up to 14.5 from the centre, 0 from 15.5 on,
        // and falling evenly between, which gives an edge one pixel wide. The centre is 19.5
        // because the 40 columns run from 0 to 39.
        const double inside = std::clamp(15.5 - std::hypot(x - 19.5, y - 19.5), 0.0, 1.0);
        const auto a = static_cast<uint32_t>(std::lround(inside * 255));
        // Channels are multiplied by alpha, with 127 added to round to the nearest: 112 at alpha
        // 128 gives 14463 / 255 = 56.
        auto channel = [a, rgb](int shift) { return (((rgb >> shift) & 0xFF) * a + 127) / 255; };
        disc.pixels[static_cast<std::size_t>(y * 40 + x)] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
      }
    DitherOnto(canvas, disc);
    const uint8_t own = AreaColour(static_cast<float>(rgb >> 16), static_cast<float>((rgb >> 8) & 0xFF),
                                   static_cast<float>(rgb & 0xFF));
    // If the disc's own colour were White, an untouched canvas would pass the count below.
    ASSERT_NE(own, White);
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) wrong += canvas.At(x, y) != (disc.At(x, y) >> 24 >= 128 ? own : static_cast<uint8_t>(White));
    EXPECT_EQ(wrong, 0) << std::hex << rgb;
  }
}

TEST(Scale, FitsKeepingProportionsCentred) {
  struct Case {
    int width, height;
    Box box, fitted;
  };
  // The tighter side sets the scale, the other is rounded, and the space left over is halved. 100
  // x 200 in 96 x 49 is limited by height: the width is 24.5, so 25, and x is (96 - 25) / 2 = 35.
  // In the first case one row is left over, and half of it rounds down to 0, so y stays 3. The
  // last case shows that small pictures are enlarged.
  const Case cases[] = {
      {136, 128, {48, 3, 45, 43}, {48, 3, 45, 42}},  // wider than tall: full width
      {100, 200, {0, 0, 96, 49}, {35, 0, 25, 49}},
      {96, 49, {0, 0, 96, 49}, {0, 0, 96, 49}},
      {10, 5, {0, 0, 96, 49}, {0, 0, 96, 48}},
  };
  for (const Case& c : cases) {
    const Box b = FitInto(c.width, c.height, c.box);
    EXPECT_EQ(b.x, c.fitted.x) << c.width << " x " << c.height;
    EXPECT_EQ(b.y, c.fitted.y) << c.width << " x " << c.height;
    EXPECT_EQ(b.width, c.fitted.width) << c.width << " x " << c.height;
    EXPECT_EQ(b.height, c.fitted.height) << c.width << " x " << c.height;
  }
}

TEST(Scale, ShrinkingAveragesTheAreaEachPixelCovers) {
  // Columns alternately white and black, shrunk to half: every pixel a middle grey
  // (within the rounding of the filter's fixed-point weights).
  ColourImage stripes(64, 8);
  // The stripes run down the picture, so halving the height changes nothing and only the averaging
  // across is measured.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) stripes.pixels[static_cast<std::size_t>(y * 64 + x)] = x % 2 ? 0xFF000000u : 0xFFFFFFFFu;
  ColourImage half(32, 4);
  DrawScaled(half, stripes, {0, 0, 32, 4});
  for (uint32_t p : half.pixels) {
    // Alpha must stay full right up to the border; a filter that counted the outside as
    // transparent would fade the edge pixels.
    EXPECT_EQ(p >> 24, 0xFFu);
    // Taking just one of each two columns would give 0 or 255, far outside the tolerance.
    EXPECT_NEAR(static_cast<double>((p >> 16) & 0xFF), 127.5, 5);
  }
}

TEST(Scale, AtTheSameSizeCopiesExactly) {
  ColourImage picture(5, 3);
  // The index goes up to 14, and 14 * 0x0A0B0C is 0x8C9AA8, so no channel overflows into the next
  // and each pixel is different.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A0B0C);
  ColourImage canvas(9, 7);
  DrawScaled(canvas, picture, {2, 3, 5, 3});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.At(x + 2, y + 3), picture.At(x, y));
  // Drawing must stay inside its box; the rest of the canvas keeps the transparent 0 it began
  // with.
  EXPECT_EQ(canvas.At(0, 0), 0u);
}

}  // namespace

namespace {

using picture_kit::ExifOrientation;
using picture_kit::PngExifBlock;

// A TIFF header and a first directory with one entry, little- or big-endian.
std::vector<uint8_t> ExifBlock(bool bigEndian, uint16_t tag, uint16_t type, uint32_t count, uint16_t value) {
  std::vector<uint8_t> bytes;
  // Appends the low size bytes of v in the block's byte order: put(42, 2) gives 42, 0 in
  // little-endian and 0, 42 in big-endian.
  auto put = [&](uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * (bigEndian ? size - 1 - i : i))));
  };
  bytes.push_back(bigEndian ? 'M' : 'I');
  bytes.push_back(bigEndian ? 'M' : 'I');
  put(42, 2);
  // The directory's offset counts from the start of the block, so 8 puts it right behind this
  // header. The tests below patch bytes by position and depend on this layout: entry count at 8,
  // entry at 10 to 21, 26 bytes in all.
  put(8, 4);
  put(1, 2);
  put(tag, 2);
  put(type, 2);
  put(count, 4);
  // A short stands at the front of the four-byte value field in either byte order, so the two
  // bytes of padding come after it.
  put(value, 2);
  put(0, 2);
  put(0, 4);
  return bytes;
}

TEST(Exif, ReadsTheOrientationAndNothingOutsideTheBlock) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    int orientation;
  };
  std::vector<uint8_t> cut = ExifBlock(false, 0x0112, 3, 1, 6);
  // The value itself, at bytes 18 and 19, is still there; only the two bytes of padding are gone.
  // An entry that is not complete must not be used.
  cut.resize(20);  // the entry cut off
  std::vector<uint8_t> farDirectory = ExifBlock(false, 0x0112, 3, 1, 6);
  // Byte 4 is the low byte of the little-endian offset, so the directory is now said to be at 240
  // in a block of 26 bytes.
  farDirectory[4] = 0xF0;  // the directory past the end
  std::vector<uint8_t> manyEntries = ExifBlock(true, 0x0110, 3, 1, 6);
  // In big-endian, byte 8 is the high byte of the count, which becomes 0xFF01 = 65281. The single
  // entry has another tag than the orientation, so the search has to go on past it and meet the
  // block's end.
  manyEntries[8] = 0xFF;  // 65000-odd entries in a block of one
  const Case cases[] = {
      {"little-endian", ExifBlock(false, 0x0112, 3, 1, 6), 6},
      {"big-endian", ExifBlock(true, 0x0112, 3, 1, 8), 8},
      {"another tag only", ExifBlock(false, 0x0110, 3, 1, 6), 1},
      {"not a short", ExifBlock(false, 0x0112, 4, 1, 6), 1},
      {"two values", ExifBlock(false, 0x0112, 3, 2, 6), 1},
      {"out of range", ExifBlock(false, 0x0112, 3, 1, 9), 1},
      {"no byte order", {'X', 'X', 42, 0, 8, 0, 0, 0}, 1},
      {"empty", {}, 1},
      {"cut short", cut, 1},
      {"a directory past the end", farDirectory, 1},
      {"more entries than the block holds", manyEntries, 1},
  };
  // 1 means the picture is upright as stored, so a block that is damaged or says nothing useful
  // leaves the picture unturned.
  for (const Case& c : cases) EXPECT_EQ(ExifOrientation(c.block), c.orientation) << c.what;
}

TEST(Exif, FindsAPngsExifChunkBeforeItsImageData) {
  const std::vector<uint8_t> block = ExifBlock(false, 0x0112, 3, 1, 3);
  auto chunk = [](std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    const auto length = static_cast<uint32_t>(data.size());
    // A PNG chunk's length is big-endian and counts the data only, not the type or the check sum.
    for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(length >> shift));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    png.insert(png.end(), 4, 0);  // the check sum, not looked at
  };
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> png = signature;
  chunk(png, "IHDR", std::vector<uint8_t>(13, 0));
  chunk(png, "eXIf", block);
  chunk(png, "IDAT", {1, 2, 3});
  EXPECT_EQ(ExifOrientation(PngExifBlock(png)), 3);
  std::vector<uint8_t> after = signature;
  chunk(after, "IDAT", {1, 2, 3});
  chunk(after, "eXIf", block);
  EXPECT_TRUE(PngExifBlock(after).empty()) << "an eXIf after the image data does not count";
  std::vector<uint8_t> cut = png;
  // The IHDR chunk takes 4 + 4 + 13 + 4 = 25 bytes. The 10 left for the eXIf chunk hold its
  // length, its type and two bytes of data, so the length promises more than is there and no part
  // of the block may be returned.
  cut.resize(signature.size() + 25 + 10);  // the eXIf chunk cut short
  EXPECT_TRUE(PngExifBlock(cut).empty());
}

TEST(Exif, TurnsAPictureUpright) {
  // A 3 x 2 picture whose pixels are numbered 1 to 6 along its rows.
  picture_kit::ColourImage stored(3, 2);
  // Plain numbers serve as pixels because turning only moves them; no colour is computed.
  for (uint32_t i = 0; i < 6; ++i) stored.pixels[i] = i + 1;
  struct Case {
    int orientation;
    int width;
    std::vector<uint32_t> upright;
  };
  // Orientations 5 to 8 exchange width and height, so the 3 x 2 picture becomes 2 wide. For 6, a
  // quarter turn clockwise, the left column read upwards (4, 1) becomes the top row. The invalid 0
  // leaves the picture as it is.
  const Case cases[] = {
      {1, 3, {1, 2, 3, 4, 5, 6}}, {2, 3, {3, 2, 1, 6, 5, 4}}, {3, 3, {6, 5, 4, 3, 2, 1}},
      {4, 3, {4, 5, 6, 1, 2, 3}}, {5, 2, {1, 4, 2, 5, 3, 6}}, {6, 2, {4, 1, 5, 2, 6, 3}},
      {7, 2, {6, 3, 5, 2, 4, 1}}, {8, 2, {3, 6, 2, 5, 1, 4}}, {0, 3, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    const picture_kit::ColourImage upright = picture_kit::TurnUpright(stored, c.orientation);
    EXPECT_EQ(upright.width, c.width) << c.orientation;
    EXPECT_EQ(upright.pixels, c.upright) << c.orientation;
  }
}

}  // namespace
