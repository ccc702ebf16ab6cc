// Glyphs from font files, through FreeType: colour emoji bitmaps and outline letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "images.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace picture_kit {

// How much of each pixel a glyph covers, 0-255, over its ink box only.
struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;
  int top = 0;      // rows from the top of the ink box up to the baseline
  int advance = 0;  // pixels from this glyph's origin to the next one's
  uint8_t At(int x, int y) const {
    return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// One font file. Throws std::runtime_error when it cannot be opened or lacks a glyph.
class FontFile {
 public:
  explicit FontFile(const std::string& path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // The colour bitmap of a character, at the font's own bitmap size (Noto Color Emoji: 136 x 128).
  ColourImage ColourGlyph(char32_t character);
  // The coverage of a character drawn from its outline at a size of pixelSize pixels a line;
  // squeezed to pixelHeight rows a line when that is given.
  Coverage OutlineGlyph(char32_t character, int pixelSize, int pixelHeight = 0);

 private:
  unsigned GlyphIndex(char32_t character);
  std::string path_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

}  // namespace picture_kit
