// The GRF format as the tools write and read it, the byte budget, and the 16-colour dithering.
#include <gtest/gtest.h>

#include "dither.h"
#include "grf.h"
#include "palette.h"
#include "picture_slots.h"
#include "scale.h"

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
  expected.resize(40, 0);
  EXPECT_EQ(EncodeGrf(HandMadePicture(), 40), expected);
}

TEST(Grf, ReadsWhatItsHeaderDescribesAndIgnoresTheRest) {
  std::vector<uint8_t> file = HandMade;
  file.resize(3046, 0xFF);
  const IndexedImage picture = DecodeGrf(file);
  EXPECT_EQ(picture.width, 10);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, HandMadePicture().pixels);
}

TEST(Grf, RefusesFilesTooShortForTheirHeader) {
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
  const Case cases[] = {
      {64, 95, CardFileSize, true},  {80, 76, CardFileSize, true}, {88, 69, CardFileSize, true},
      {96, 63, CardFileSize, true},  {96, 64, CardFileSize, false}, {65, 95, CardFileSize, false},
      {88, 70, CardFileSize, false}, {8, 760, CardFileSize, true},  {8, 761, CardFileSize, false},
      {30, 29, IconFileSize, true},  {30, 30, IconFileSize, false}, {33, 29, IconFileSize, false},
      {0, 10, CardFileSize, false},  {10, 0, CardFileSize, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitsInFile(c.width, c.height, c.fileSize), c.fits) << c.width << " x " << c.height;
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
  const Case cases[] = {{"a.GRF", 96},       {"pictures/Z.grf", 96}, {"usaflag.GRF", 96}, {"0.GRF", 88},
                        {"9.GRF", 88},       {"stiks.GRF", 80},      {"S1.GRF", 30},      {"q1.GRF", 30},
                        {"ab.GRF", 64},      {"a.png", 64},          {"10.GRF", 64},      {".GRF", 64}};
  for (const Case& c : cases) EXPECT_EQ(SlotForFileName(c.name).width, c.width) << c.name;
  EXPECT_TRUE(IsProgramPictureName("Face.GRF"));
  EXPECT_FALSE(IsProgramPictureName("faces.GRF"));
}

TEST(Palette, EachColourIsNearestToItself) {
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = Palette[static_cast<std::size_t>(i)];
    EXPECT_EQ(NearestColour(c.r, c.g, c.b), i);
    EXPECT_EQ(ExactColour(c), i);
  }
  EXPECT_EQ(ExactColour({1, 2, 3}), -1);
}

ColourImage Solid(int width, int height, uint32_t argb) {
  ColourImage image(width, height);
  std::fill(image.pixels.begin(), image.pixels.end(), argb);
  return image;
}

TEST(Dither, KeepsTheSixteenColoursAsTheyAre) {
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
  ColourImage layer = Solid(8, 8, 0x7F000000u);  // half transparent black, premultiplied
  layer.pixels[9] = 0xFF0000AAu;                 // one opaque blue pixel
  DitherOnto(canvas, layer);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(canvas.pixels[static_cast<std::size_t>(i)], i == 9 ? Blue : White) << i;
}

TEST(Dither, MixesAColourBetweenTwoInTheRightShare) {
  // A quarter of the way from black to blue (0, 0, 170): about a quarter of the pixels blue.
  IndexedImage canvas(40, 40, Black);
  DitherOnto(canvas, Solid(40, 40, 0xFF00002Bu));
  const auto blue = std::count(canvas.pixels.begin(), canvas.pixels.end(), Blue);
  const auto black = std::count(canvas.pixels.begin(), canvas.pixels.end(), Black);
  EXPECT_EQ(blue + black, 1600);
  EXPECT_NEAR(static_cast<double>(blue) / 1600, 43.0 / 170, 0.02);
}

TEST(Scale, FitsKeepingProportionsCentred) {
  struct Case {
    int width, height;
    Box box, fitted;
  };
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
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) stripes.pixels[static_cast<std::size_t>(y * 64 + x)] = x % 2 ? 0xFF000000u : 0xFFFFFFFFu;
  ColourImage half(32, 4);
  DrawScaled(half, stripes, {0, 0, 32, 4});
  for (uint32_t p : half.pixels) {
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<double>((p >> 16) & 0xFF), 127.5, 5);
  }
}

TEST(Scale, AtTheSameSizeCopiesExactly) {
  ColourImage picture(5, 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A0B0C);
  ColourImage canvas(9, 7);
  DrawScaled(canvas, picture, {2, 3, 5, 3});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.At(x + 2, y + 3), picture.At(x, y));
  EXPECT_EQ(canvas.At(0, 0), 0u);
}

}  // namespace
