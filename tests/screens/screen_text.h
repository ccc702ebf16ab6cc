// What a screen of plain text should look like, built from the font tables, and a comparison
// with a shot that names the first pixel that differs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/png_image.h"

struct PlacedText {
  int x;
  int y;
  std::string_view text;
};

// A graphics screen of paper colour with 8 x 8 text in ink colour (glyph pixels only).
PngImage GraphicsTextScreen(const std::vector<PlacedText>& lines, int ink, int paper);

struct ConsoleRow {
  int row;  // 1-based, as on the screen
  std::string_view text;
};

// An 80 x 25 text screen (8 x 14 cells) with the rows in ink on paper, from column 1.
PngImage ConsoleTextScreen(const std::vector<ConsoleRow>& rows, int ink, int paper);

// "" when the images are the same; otherwise how many pixels differ and where the first is.
std::string ImageDifference(const PngImage& shown, const PngImage& expected);
