#include "artist.h"

#include "dither.h"
#include "palette.h"
#include "shapes.h"

using namespace picture_kit;

Artist::Artist(const std::string& emojiFont, const std::string& letterFont)
    : emoji_(emojiFont), letters_(letterFont) {}

IndexedImage Artist::CardFace(int width, int height, int faceHeight, Ground ground) {
  IndexedImage card(width, height, ground.upper);
  FillRect(card, 0, ground.lowerFrom, width, height - ground.lowerFrom, ground.lower);
  FillRoundedRect(card, 0, 0, width, faceHeight, 6, White);
  return card;
}

void Artist::PutEmoji(IndexedImage& canvas, char32_t emoji, const std::vector<Box>& boxes) {
  const ColourImage glyph = TrimTransparent(emoji_.ColourGlyph(emoji));
  ColourImage layer(canvas.width, canvas.height);
  for (const Box& box : boxes) DrawScaled(layer, glyph, FitInto(glyph.width, glyph.height, box));
  DitherOnto(canvas, layer);
}

void Artist::PutLetter(IndexedImage& canvas, char32_t letter, Box box, uint8_t colour) {
  for (int size = 4 * box.height; size > 4; --size) {
    const Coverage glyph = letters_.OutlineGlyph(letter, size);
    if (glyph.width <= box.width && glyph.height <= box.height) {
      DrawGlyph(canvas, glyph, box.x + (box.width - glyph.width) / 2, box.y + (box.height - glyph.height) / 2,
                colour);
      return;
    }
  }
}

void Artist::PutLabel(IndexedImage& canvas, const std::string& text, int x, int y, uint8_t colour) {
  for (char c : text) {
    const Coverage glyph = letters_.OutlineGlyph(static_cast<unsigned char>(c), 12);
    DrawGlyph(canvas, glyph, x, y + 10 - glyph.top, colour);  // on a baseline 10 rows down
    x += glyph.advance;
  }
}
