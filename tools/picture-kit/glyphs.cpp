/*
 * Opens one face of a font file and turns characters into pixel arrays: premultiplied colour words
 * from embedded bitmaps, or 0-255 coverage from rendered outlines. Both kinds of glyph take the
 * same path: choose a size, look up the glyph index, load the glyph, check the pixel mode, copy
 * the pixels out. The chosen size and the loaded glyph are state of the shared face, so each call
 * sets its own size first and returns a copy that later loads cannot change.
 */
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sstream>
#include <stdexcept>

namespace picture_kit {

namespace {

void Check(FT_Error error, const std::string& what) {
  if (error != 0) throw std::runtime_error(what + " (FreeType error " + std::to_string(error) + ")");
}

std::string Hex(char32_t c) {
  std::ostringstream out;
  out << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(c);
  return out.str();
}

}  // namespace

FontFile::FontFile(const std::string& path) : path_(path) {
  Check(FT_Init_FreeType(&library_), "cannot start FreeType");
  const FT_Error error = FT_New_Face(library_, path.c_str(), 0, &face_);
  // The destructor does not run for an object whose constructor throws, so the library is released
  // here before Check throws.
  if (error != 0) {
    FT_Done_FreeType(library_);
    Check(error, "cannot open the font " + path);
  }
}

FontFile::~FontFile() {
  // The face belongs to the library and must go first; FT_Done_FreeType would free it too, leaving
  // this call a dangling pointer.
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

unsigned FontFile::GlyphIndex(char32_t character) {
  const FT_UInt index = FT_Get_Char_Index(face_, character);
  // Index 0 is FreeType's answer for a character the font does not map; loading it would draw the
  // font's placeholder shape.
  if (index == 0) throw std::runtime_error(path_ + " has no glyph for " + Hex(character));
  return index;
}

ColourImage FontFile::ColourGlyph(char32_t character) {
  if (face_->num_fixed_sizes < 1) throw std::runtime_error(path_ + " has no colour bitmaps");
  Check(FT_Select_Size(face_, 0), "cannot select the bitmap size of " + path_);
  Check(FT_Load_Glyph(face_, GlyphIndex(character), FT_LOAD_COLOR), "cannot load " + Hex(character));
  const FT_Bitmap& bitmap = face_->glyph->bitmap;
  // FT_LOAD_COLOR allows colour but does not demand it, so the mode is checked before four bytes a
  // pixel are read.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
    throw std::runtime_error(path_ + " has no colour bitmap for " + Hex(character));
  ColourImage picture(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
  for (int y = 0; y < picture.height; ++y) {
    // pitch is the distance between rows in bytes and may include padding, so it is used instead
    // of width * 4.
    const uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = row + x * 4;  // premultiplied blue, green, red, alpha
      // Bytes 10 20 30 FF (hex) become the word 0xFF302010.
      picture.pixels[static_cast<std::size_t>(y * picture.width + x)] =
          static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
          static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
  }
  return picture;
}

Coverage FontFile::OutlineGlyph(char32_t character, int pixelSize, int pixelHeight) {
  Check(FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(pixelSize),
                           static_cast<FT_UInt>(pixelHeight > 0 ? pixelHeight : pixelSize)),
        "cannot size " + path_);
  Check(FT_Load_Glyph(face_, GlyphIndex(character), FT_LOAD_RENDER), "cannot render " + Hex(character));
  const FT_Bitmap& bitmap = face_->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    throw std::runtime_error(path_ + " gave no grey glyph for " + Hex(character));
  // advance is in 64ths of a pixel, so the shift gives whole pixels, rounded down: 650 becomes 10.
  Coverage glyph{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}, face_->glyph->bitmap_top,
                 static_cast<int>(face_->glyph->advance.x >> 6)};
  glyph.values.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      glyph.values[static_cast<std::size_t>(y * glyph.width + x)] =
          bitmap.buffer[static_cast<std::ptrdiff_t>(y) * bitmap.pitch + x];
  return glyph;
}

}  // namespace picture_kit
