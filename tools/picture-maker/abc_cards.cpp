// The ABC board's cards: 26 letters, each with a picture of something a small child knows
// whose name begins with it, then a flag, a circle, a square and a triangle.
//
// The board puts the cards 100 pixels apart across and 55 down, and its bottom strip covers
// the last row from 49 rows down; so every card is 96 x 49, its white face the whole card,
// and the black board shows between the cards.
#include "artist.h"
#include "grf.h"
#include "palette.h"
#include "picture_slots.h"
#include "shapes.h"

using namespace picture_kit;

namespace {

constexpr int CardWidth = AbcCardSlot.width;
constexpr int CardHeight = AbcCardSlot.height;
constexpr Box LetterBox{3, 4, 44, 41};
constexpr Box PictureBox{48, 3, 45, 43};

struct LetterCard {
  char letter;
  char32_t emoji;  // 0: drawn here instead
  const char* what;
};

constexpr LetterCard LetterCards[] = {
    {'A', 0x1F34E, "apple"},     {'B', 0x1F98B, "butterfly"}, {'C', 0x1F431, "cat"},
    {'D', 0x1F436, "dog"},       {'E', 0x1F418, "elephant"},  {'F', 0x1F41F, "fish"},
    {'G', 0x1F992, "giraffe"},   {'H', 0x1F3E0, "house"},     {'I', 0x1F366, "ice cream"},
    {'J', 0x1F9C3, "juice"},     {'K', 0x1FA81, "kite"},      {'L', 0x1F981, "lion"},
    {'M', 0x1F435, "monkey"},    {'N', 0x1FABA, "nest"},      {'O', 0x1F419, "octopus"},
    {'P', 0x1F437, "pig"},       {'Q', 0x1F478, "queen"},     {'R', 0x1F430, "rabbit"},
    {'S', 0x1F31E, "sun"},       {'T', 0x1F422, "turtle"},    {'U', 0x02602, "umbrella"},
    {'V', 0x1F3BB, "violin"},    {'W', 0x1F433, "whale"},     {'X', 0, "xylophone"},
    {'Y', 0x1FA80, "yo-yo"},     {'Z', 0x1F993, "zebra"},
};

// Letters in turn take these colours, all strong on white.
constexpr uint8_t LetterColours[] = {Red, Blue, Green, Magenta, Cyan};

// There is no xylophone among the emoji: bars of six colours on a wooden frame, and a mallet.
void DrawXylophone(IndexedImage& card, Box box) {
  const double left = box.x + 3, right = box.x + box.width - 3;
  const double top = box.y + 8, bottom = box.y + box.height - 6;
  FillBand(card, {left, top + 6}, {right, top + 12}, 3, Brown);
  FillBand(card, {left, bottom - 6}, {right, bottom - 12}, 3, Brown);
  constexpr uint8_t bars[] = {LightRed, Yellow, LightGreen, LightCyan, LightBlue, LightMagenta};
  const double pitch = (right - left) / 6;
  for (int i = 0; i < 6; ++i) {
    const double x = left + pitch * i + 1;
    const double shrink = i * 2.0;
    FillRect(card, static_cast<int>(x) - 1, static_cast<int>(top + shrink / 2) - 1, static_cast<int>(pitch) + 0,
             static_cast<int>(bottom - top - shrink) + 2, Black);
    FillRect(card, static_cast<int>(x), static_cast<int>(top + shrink / 2), static_cast<int>(pitch) - 2,
             static_cast<int>(bottom - top - shrink), bars[i]);
  }
  FillBand(card, {box.x + 8.0, box.y + 2.0}, {box.x + 30.0, box.y + 16.0}, 2, Brown);
  FillEllipse(card, box.x + 7.0, box.y + 2.5, 3, 3, Red);
}

IndexedImage LetterCardPicture(Artist& artist, const LetterCard& card, uint8_t colour) {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  artist.PutLetter(image, static_cast<unsigned char>(card.letter), LetterBox, colour);
  if (card.emoji != 0)
    artist.PutEmoji(image, card.emoji, {PictureBox});
  else
    DrawXylophone(image, PictureBox);
  return image;
}

// The flag of the United States: 13 stripes and a blue field of stars, on a pole.
IndexedImage FlagCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  const int poleX = 8, flagX = 11, flagY = 5, stripe = 3, width = 76;
  FillRect(image, poleX, 3, 2, CardHeight - 6, DarkGray);
  FillEllipse(image, poleX + 1, 3, 2, 2, Yellow);
  for (int s = 0; s < 13; ++s) FillRect(image, flagX, flagY + s * stripe, width, stripe, s % 2 == 0 ? Red : White);
  const int fieldWidth = 32, fieldHeight = 7 * stripe;
  FillRect(image, flagX, flagY, fieldWidth, fieldHeight, Blue);
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 6; ++col) {
      const int x = flagX + 2 + col * 5 + (row % 2 == 0 ? 0 : 2);
      if (row % 2 == 1 && col == 5) continue;
      image.Set(x, flagY + 1 + row * 2 + row / 4, White);
    }
  FillRect(image, flagX, flagY + 13 * stripe, width, 1, DarkGray);
  return image;
}

// Shapes in a strong colour with a darker rim, in the middle of the card.
IndexedImage CircleCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  FillEllipse(image, 48, 24.5, 21, 21, Red);
  FillEllipse(image, 48, 24.5, 18, 18, LightRed);
  return image;
}

IndexedImage SquareCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  FillRect(image, 28, 4, 41, 41, Blue);
  FillRect(image, 31, 7, 35, 35, LightBlue);
  return image;
}

IndexedImage TriangleCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  FillPolygon(image, {{48, 2}, {73, 46}, {23, 46}}, Green);
  FillPolygon(image, {{48, 8.5}, {68, 43.5}, {28, 43.5}}, LightGreen);
  return image;
}

}  // namespace

std::vector<Picture> MakeAbcCards(Artist& artist) {
  std::vector<Picture> cards;
  int k = 0;
  for (const LetterCard& card : LetterCards) {
    const uint8_t colour = LetterColours[k++ % std::size(LetterColours)];
    const char lower = static_cast<char>(card.letter - 'A' + 'a');
    cards.push_back({std::string(1, lower) + ".GRF", LetterCardPicture(artist, card, colour), CardFileSize});
  }
  cards.push_back({"usaflag.GRF", FlagCard(), CardFileSize});
  cards.push_back({"cir.GRF", CircleCard(), CardFileSize});
  cards.push_back({"sqr.GRF", SquareCard(), CardFileSize});
  cards.push_back({"tri.GRF", TriangleCard(), CardFileSize});
  return cards;
}
