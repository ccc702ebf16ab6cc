// The number board's cards: each digit with that many things beside it to count.
//
// A card lies 10 pixels into a coloured panel 120 wide. The rhyme's cards cover the upper row
// from 69 rows down, and the prompt strip covers the lower row from 69 rows down; so a card is
// 88 x 69 (as wide as the byte count allows at that height): a white face 66 rows tall with
// round corners in its panel's colour, and three rows of that colour below it, so the cards
// drawn later beneath it stand apart. On screen a card shows 88 x 95 (see screen_shape.h).
#include <algorithm>
#include <cmath>

#include "artist.h"
#include "grf.h"
#include "palette.h"
#include "picture_slots.h"
#include "screen_shape.h"

using namespace picture_kit;

namespace {

constexpr int CardWidth = NumberCardSlot.width;
constexpr int CardHeight = NumberCardSlot.height;
constexpr int FaceHeight = 66;
constexpr Box DigitBox{3, 6, 30, 54};
// Where the things go, measured as the screen shows the card.
constexpr Box ShownThingsBox{32, 3, 55, 85};

struct NumberCard {
  int digit;
  uint8_t panel;   // the colour of the panel the card lies on
  uint8_t colour;  // the digit's colour, the panel's own hue, strong enough on white
  char32_t thing;
  const char* what;
  Repaints repaints = {};
};

constexpr NumberCard NumberCards[] = {
    {1, LightRed, Red, 0x1F34E, "apple"},        {2, Green, Green, 0x1F424, "chicks"},
    {3, Cyan, Cyan, 0x1F338, "flowers"},         {4, LightCyan, Cyan, 0x1F353, "strawberries"},
    {5, Magenta, Magenta, 0x02B50, "stars"},     {6, Magenta, Magenta, 0x1F438, "frogs", {{{0xB7D019, LightGreen}}}},
    {7, LightGray, DarkGray, 0x1F36A, "cookies", {{{0xF29F58, Brown}, {0xFFC86E, Brown}, {0x593329, DarkGray}}}}, {8, DarkGray, Black, 0x1F388, "balloons"},
    {9, LightBlue, Blue, 0x026BD, "balls"},      {0, LightGreen, Green, 0, "nothing"},
};

// The rows of the card that show a box measured as the screen shows it.
Box FromShown(Box shown) {
  const int top = static_cast<int>(std::lround(shown.y / PixelHeight));
  const int bottom = static_cast<int>(std::lround((shown.y + shown.height) / PixelHeight));
  return {shown.x, top, shown.width, bottom - top};
}

// Boxes for count things in an area: the grid with the largest cells, square on screen, the
// last row centred.
std::vector<Box> CountingBoxes(int count, Box area) {
  int bestColumns = 1, bestCell = 0;
  for (int columns = 1; columns <= count; ++columns) {
    const int rows = (count + columns - 1) / columns;
    const int cell = std::min(area.width / columns, area.height / rows);
    if (cell > bestCell) {
      bestCell = cell;
      bestColumns = columns;
    }
  }
  const int rows = (count + bestColumns - 1) / bestColumns;
  const int top = area.y + (area.height - rows * bestCell) / 2;
  std::vector<Box> boxes;
  for (int i = 0; i < count; ++i) {
    const int row = i / bestColumns;
    const int inRow = std::min(bestColumns, count - row * bestColumns);
    const int left = area.x + (area.width - inRow * bestCell) / 2;
    boxes.push_back(
        FromShown({left + (i % bestColumns) * bestCell + 1, top + row * bestCell + 1, bestCell - 2, bestCell - 2}));
  }
  return boxes;
}

std::string FileNameOf(const NumberCard& card) { return std::to_string(card.digit) + ".GRF"; }

// The face of a card with things beside its digit: the digit on the left of the white face.
// Nought has no things, and its digit has the face to itself; a picture of a parent's own puts it
// on the left as well.
IndexedImage NumberCardFace(Artist& artist, const NumberCard& card) {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, FaceHeight, Artist::Plain(card.panel));
  artist.PutLetter(image, static_cast<char32_t>('0' + card.digit), DigitBox, card.colour);
  return image;
}

IndexedImage NumberCardPicture(Artist& artist, const NumberCard& card) {
  if (card.digit != 0) {
    IndexedImage image = NumberCardFace(artist, card);
    artist.PutEmoji(image, card.thing, CountingBoxes(card.digit, ShownThingsBox), card.repaints);
    return image;
  }
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, FaceHeight, Artist::Plain(card.panel));
  artist.PutLetter(image, U'0', {20, 5, 48, 56}, card.colour);
  return image;
}

}  // namespace

std::vector<FaceDrawing> MakeNumberCardFaces(Artist& artist) {
  std::vector<FaceDrawing> faces;
  for (const NumberCard& card : NumberCards)
    faces.push_back({FileNameOf(card), NumberCardFace(artist, card), FromShown(ShownThingsBox)});
  return faces;
}

std::vector<Picture> MakeNumberCards(Artist& artist) {
  std::vector<Picture> cards;
  for (const NumberCard& card : NumberCards)
    cards.push_back({FileNameOf(card), NumberCardPicture(artist, card), CardFileSize});
  return cards;
}
