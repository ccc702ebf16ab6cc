/*
 * Expected screens are painted glyph by glyph onto a 640 x 350 image that starts as solid paper
 * colour, and a shot is then compared with the result pixel by pixel. Both painters take a glyph
 * row's top bit as its leftmost pixel and leave clear bits as paper. They differ in the font's
 * height and in how a position is given: in pixels for graphics text, as a 1-based row for console
 * text.
 */
#include "screens/screen_text.h"

#include "platform/fonts/builtin_fonts.h"

namespace {

PngImage Blank(int paper) {
  PngImage image;
  image.width = 640;
  image.height = 350;
  image.pixels.assign(640 * 350, ScreenColor(paper));
  return image;
}

// Pixels outside the image are dropped, so text that runs past the right edge is clipped and does
// not spill into the next row.
void Put(PngImage& image, int x, int y, Rgb8 color) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  image.pixels[static_cast<std::size_t>(y) * image.width + x] = color;
}

}  // namespace

PngImage GraphicsTextScreen(const std::vector<PlacedText>& lines, int ink, int paper) {
  PngImage image = Blank(paper);
  for (const PlacedText& line : lines)
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      // The cast keeps characters above 127 from becoming a negative index where char is signed.
      const uint8_t* glyph = platform::fonts::Bitmap8x8[static_cast<uint8_t>(line.text[i])];
      for (int row = 0; row < 8; ++row)
        for (int bit = 0; bit < 8; ++bit)
          if (glyph[row] & (0x80 >> bit))
            Put(image, line.x + 8 * static_cast<int>(i) + bit, line.y + row, ScreenColor(ink));
    }
  return image;
}

PngImage ConsoleTextScreen(const std::vector<ConsoleRow>& rows, int ink, int paper) {
  PngImage image = Blank(paper);
  for (const ConsoleRow& line : rows)
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const uint8_t* glyph = platform::fonts::Bitmap8x14[static_cast<uint8_t>(line.text[i])];
      // Row 9 starts at y = 14 * 8 = 112, and row 25 ends on the last line, 349.
      for (int row = 0; row < 14; ++row)
        for (int bit = 0; bit < 8; ++bit)
          if (glyph[row] & (0x80 >> bit))
            Put(image, 8 * static_cast<int>(i) + bit, 14 * (line.row - 1) + row, ScreenColor(ink));
    }
  return image;
}

std::string ImageDifference(const PngImage& shown, const PngImage& expected) {
  // Sizes are settled first because the loops read both images within the shown one's bounds.
  if (shown.width != expected.width || shown.height != expected.height)
    return "the shot is " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
  int differing = 0;
  std::string first;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (!(shown.At(x, y) == expected.At(x, y))) {
        if (differing++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows colour " +
                  std::to_string(ColorIndex(shown.At(x, y))) + " instead of " +
                  std::to_string(ColorIndex(expected.At(x, y)));
      }
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ, the first at " + first;
}
