// The counting rhyme's cards: a shoe, a door, sticks, the sticks laid straight, a happy face.
//
// They go across the middle of the number board, over its upper panels, and the lyric strip
// covers them from 75 rows down (all but the first, left of the strip); so a card is 80 x 75
// (as wide as the byte count allows at that height): a white face 72 rows tall with round
// corners in the colour of the panel it lies on, and three rows of that colour below it.
#include <algorithm>
#include <cmath>

#include "artist.h"
#include "grf.h"
#include "palette.h"
#include "shapes.h"

using namespace picture_kit;

namespace {

constexpr int CardWidth = 80;
constexpr int CardHeight = 75;
constexpr int FaceHeight = 72;
constexpr Box PictureBox{5, 5, 70, 62};

IndexedImage Blank(uint8_t panel) {
  IndexedImage image(CardWidth, CardHeight, panel);
  const IndexedImage face = Artist::CardFace(CardWidth, FaceHeight, panel);
  std::copy(face.pixels.begin(), face.pixels.end(), image.pixels.begin());
  return image;
}

IndexedImage EmojiCard(Artist& artist, uint8_t panel, char32_t emoji) {
  IndexedImage image = Blank(panel);
  artist.PutEmoji(image, emoji, {PictureBox});
  return image;
}

// One stick: brown wood with a dark rim, the cut ends light.
void DrawStick(IndexedImage& image, Point a, Point b) {
  FillBand(image, a, b, 7, Black);
  FillBand(image, a, b, 4.5, Brown);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
  FillBand(image, {a.x - ux * 0.5, a.y - uy * 0.5}, {a.x + ux * 1.5, a.y + uy * 1.5}, 4.5, Yellow);
  FillBand(image, {b.x - ux * 1.5, b.y - uy * 1.5}, {b.x + ux * 0.5, b.y + uy * 0.5}, 4.5, Yellow);
}

// Sticks dropped in a heap, crossing every way.
IndexedImage SticksCard(uint8_t panel) {
  IndexedImage image = Blank(panel);
  const Point sticks[][2] = {
      {{10, 56}, {66, 20}}, {{12, 22}, {70, 52}}, {{38, 8}, {44, 64}},
      {{8, 40}, {72, 36}},  {{20, 10}, {56, 62}}, {{60, 10}, {22, 60}},
  };
  for (const auto& stick : sticks) DrawStick(image, stick[0], stick[1]);
  return image;
}

// The same sticks laid straight, side by side.
IndexedImage SticksStraightCard(uint8_t panel) {
  IndexedImage image = Blank(panel);
  for (int i = 0; i < 6; ++i) {
    const double y = 14 + i * 9;
    DrawStick(image, {10, y}, {70, y});
  }
  return image;
}

}  // namespace

std::vector<Picture> MakeRhymeCards(Artist& artist) {
  // Each lies on an upper panel: light red, green, cyan, light cyan and magenta.
  return {
      {"shoe.GRF", EmojiCard(artist, LightRed, 0x1F45E), CardFileSize},
      {"door.GRF", EmojiCard(artist, Green, 0x1F6AA), CardFileSize},
      {"stiks.GRF", SticksCard(Cyan), CardFileSize},
      {"pkup.GRF", SticksStraightCard(LightCyan), CardFileSize},
      {"face.GRF", EmojiCard(artist, Magenta, 0x1F603), CardFileSize},
  };
}
