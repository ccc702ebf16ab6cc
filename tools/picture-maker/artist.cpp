/*
 * Composes card faces, emoji and text on 16-colour canvases. An emoji is trimmed, repainted,
 * scaled onto a transparent true-colour layer and only then dithered onto the canvas, while
 * letters go straight on as hard-edged glyphs. Heights are divided by PixelHeight so that the
 * results look right on screen.
 */
#include "artist.h"

#include <cmath>
#include <cstdlib>

#include "dither.h"
#include "palette.h"
#include "screen_shape.h"
#include "shapes.h"

using namespace picture_kit;

Artist::Artist(const std::string& emojiFont, const std::string& letterFont)
    : emoji_(emojiFont), letters_(letterFont) {}

// The order matters: the lower ground covers the upper, then the face covers both, leaving the
// ground in its round corners.
IndexedImage Artist::CardFace(int width, int height, int faceHeight, Ground ground) {
  IndexedImage card(width, height, ground.upper);
  FillRect(card, 0, ground.lowerFrom, width, height - ground.lowerFrom, ground.lower);
  FillRoundedRect(card, 0, 0, width, faceHeight, 6, White);
  return card;
}

namespace {

// How far each of red, green and blue may lie from a repainted colour to be repainted too.
constexpr int RepaintReach = 24;

void ApplyRepaints(ColourImage& glyph, const Repaints& repaints) {
  for (uint32_t& pixel : glyph.pixels) {
    const uint32_t alpha = pixel >> 24;
    // A fully transparent pixel has no colour to compare, and the division below would be by zero.
    if (alpha == 0) continue;
    // Undoes the premultiplying before comparing: a stored 100 at alpha 128 is really 100 * 255 /
    // 128 = 199.
    auto straight = [&](int shift) { return static_cast<int>(((pixel >> shift) & 0xFF) * 255 / alpha); };
    for (const Repaint& repaint : repaints) {
      // An unused entry would otherwise match nearly black pixels.
      if (repaint == Repaint{}) continue;
      auto near = [&](int shift) { return std::abs(straight(shift) - static_cast<int>((repaint.from >> shift) & 0xFF)) <= RepaintReach; };
      if (near(16) && near(8) && near(0)) {
        const Rgb& to = Palette[repaint.to];
        auto premultiplied = [&](uint8_t v) { return (v * alpha + 127) / 255; };
        pixel = alpha << 24 | premultiplied(to.r) << 16 | premultiplied(to.g) << 8 | premultiplied(to.b);
        // The first match wins, so a new colour is not tested against later entries.
        break;
      }
    }
  }
}

}  // namespace

void Artist::PutEmoji(IndexedImage& canvas, char32_t emoji, const std::vector<Box>& boxes,
                      const Repaints& repaints) {
  ColourImage glyph = TrimTransparent(emoji_.ColourGlyph(emoji));
  ApplyRepaints(glyph, repaints);
  ColourImage layer(canvas.width, canvas.height);
  // The height is squeezed before fitting, so the box, measured in picture rows, holds the emoji
  // in its shown proportions.
  for (const Box& box : boxes) DrawScaled(layer, glyph, FitInto(glyph.width, glyph.height / PixelHeight, box));
  DitherOnto(canvas, layer);
}

void Artist::PutLetter(IndexedImage& canvas, char32_t letter, Box box, uint8_t colour) {
  // Tries sizes downwards and draws the first whose ink fits; if none down to 5 does, nothing is
  // drawn.
  for (int size = 4 * box.height; size > 4; --size) {
    const Coverage glyph = letters_.OutlineGlyph(letter, size, static_cast<int>(std::lround(size / PixelHeight)));
    if (glyph.width <= box.width && glyph.height <= box.height) {
      DrawGlyph(canvas, glyph, box.x + (box.width - glyph.width) / 2, box.y + (box.height - glyph.height) / 2,
                colour);
      return;
    }
  }
}

void Artist::PutLabel(IndexedImage& canvas, const std::string& text, int x, int y, uint8_t colour, bool squeezed) {
  // Squeezed, 12 rows become 9 and the baseline moves from 10 to 7.
  const int rows = squeezed ? static_cast<int>(std::lround(12 / PixelHeight)) : 12;
  const int baseline = squeezed ? static_cast<int>(std::lround(10 / PixelHeight)) : 10;
  for (char c : text) {
    const Coverage glyph = letters_.OutlineGlyph(static_cast<unsigned char>(c), 12, rows);
    DrawGlyph(canvas, glyph, x, y + baseline - glyph.top, colour);
    x += glyph.advance;
  }
}
