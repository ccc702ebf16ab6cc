// The ABC board's cards: 26 letters, each with a picture of something a small child knows
// whose name begins with it, then a flag, a circle, a square and a triangle.
//
// The board puts the cards 100 pixels apart across and 55 down, and its bottom strip covers
// the last row from 49 rows down; so every card is 96 x 49, its white face the whole card,
// and the black board shows between the cards. On screen a card shows 96 x 67: the drawings
// are measured that way (see screen_shape.h).
#include <cmath>

#include "artist.h"
#include "grf.h"
#include "palette.h"
#include "picture_slots.h"
#include "screen_shape.h"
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
  Repaints repaints = {};
};

constexpr LetterCard LetterCards[] = {
    {'A', 0x1F34E, "apple"},     {'B', 0x1F98B, "butterfly"}, {'C', 0x1F431, "cat"},
    {'D', 0x1F436, "dog"},       {'E', 0x1F418, "elephant"},  {'F', 0x1F41F, "fish"},
    {'G', 0x1F992, "giraffe"},   {'H', 0x1F3E0, "house"},     {'I', 0x1F366, "ice cream"},
    {'J', 0x1FABC, "jellyfish"},     {'K', 0x1FA81, "kite"},      {'L', 0x1F981, "lion"},
    {'M', 0x1F435, "monkey"},    {'N', 0x1F95C, "nut"},        {'O', 0x1F419, "octopus"},
    {'P', 0x1F437, "pig", {{{0xFFD3B0, LightMagenta}}}},       {'Q', 0x1F478, "queen"},     {'R', 0x1F430, "rabbit"},
    {'S', 0x1F31E, "sun", {{{0xFFB604, Yellow}, {0xFDD835, Yellow}}}},       {'T', 0x1F422, "turtle", {{{0xBDCF47, LightGreen}}}},    {'U', 0x02602, "umbrella"},
    {'V', 0x1F3BB, "violin"},    {'W', 0x1F433, "whale"},     {'X', 0, "xylophone"},
    {'Y', 0x026F5, "yacht"},     {'Z', 0x1F993, "zebra"},
};

// Letters in turn take these colours, all strong on white.
constexpr uint8_t LetterColours[] = {Red, Blue, Green, Magenta, Cyan};

// There is no xylophone among the emoji: bars of six colours, longest first, on a wooden
// frame, and a mallet. Measured as the screen shows the picture box.
void DrawXylophone(IndexedImage& card, Box box) {
  const double left = box.x + 3, right = box.x + box.width - 3;
  const double top = box.y * PixelHeight + 14, bottom = (box.y + box.height) * PixelHeight - 6;
  FillShownBand(card, {left, top + 8}, {right, top + 14}, 4, Brown);
  FillShownBand(card, {left, bottom - 8}, {right, bottom - 14}, 4, Brown);
  constexpr uint8_t bars[] = {LightRed, Yellow, LightGreen, LightCyan, LightBlue, LightMagenta};
  const double pitch = (right - left) / 6;
  for (int i = 0; i < 6; ++i) {
    const double x = left + pitch * i + pitch / 2;
    const double shrink = i * 2.5;
    FillShownBand(card, {x, top + shrink}, {x, bottom - shrink}, pitch, Black);
    FillShownBand(card, {x, top + shrink + 1.5}, {x, bottom - shrink - 1.5}, pitch - 2, bars[i]);
  }
  FillShownBand(card, {box.x + 9.0, box.y * PixelHeight + 4}, {box.x + 30.0, box.y * PixelHeight + 20}, 2.5, Brown);
  FillShownEllipse(card, {box.x + 8.0, box.y * PixelHeight + 4}, 3.5, 3.5, Red);
}

std::string FileNameOf(const LetterCard& card) {
  return std::string(1, static_cast<char>(card.letter - 'A' + 'a')) + ".GRF";
}

// The k-th letter card's face: its letter on the white card, in the k-th of the letters' colours.
IndexedImage LetterCardFace(Artist& artist, const LetterCard& card, std::size_t k) {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  artist.PutLetter(image, static_cast<unsigned char>(card.letter), LetterBox, LetterColours[k % std::size(LetterColours)]);
  return image;
}

IndexedImage LetterCardPicture(Artist& artist, const LetterCard& card, std::size_t k) {
  IndexedImage image = LetterCardFace(artist, card, k);
  if (card.emoji != 0)
    artist.PutEmoji(image, card.emoji, {PictureBox}, card.repaints);
  else
    DrawXylophone(image, PictureBox);
  return image;
}

// The flag of the United States on a pole: 13 stripes two rows each and a blue field of
// stars, showing about 1.9 times as wide as tall, as the flag is.
IndexedImage FlagCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  constexpr int stripe = 2, stripes = 13, flagHeight = stripe * stripes;
  const int width = static_cast<int>(std::lround(1.9 * flagHeight * PixelHeight));
  const int poleX = (CardWidth - width) / 2 - 3, flagX = poleX + 3, flagY = 7;
  FillRect(image, poleX, 4, 2, CardHeight - 7, DarkGray);
  FillShownEllipse(image, {poleX + 1.0, 4 * PixelHeight}, 2.5, 2.5, Yellow);
  for (int s = 0; s < stripes; ++s) FillRect(image, flagX, flagY + s * stripe, width, stripe, s % 2 == 0 ? Red : White);
  const int fieldWidth = width * 2 / 5, fieldHeight = 7 * stripe;
  FillRect(image, flagX, flagY, fieldWidth, fieldHeight, Blue);
  for (int row = 0; row < 6; ++row)
    for (int x = flagX + 2 + (row % 2) * 2; x < flagX + fieldWidth - 1; x += 4)
      image.Set(x, flagY + 1 + row * 2 + row / 3, White);
  FillRect(image, flagX, flagY + flagHeight, width, 1, DarkGray);
  return image;
}

// Shapes in a strong colour with a darker rim, in the middle of the card, in their true shape
// on screen.
constexpr Point ShownMiddle{CardWidth / 2.0, CardHeight * PixelHeight / 2};

IndexedImage CircleCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  FillShownEllipse(image, ShownMiddle, 29, 29, Red);
  FillShownEllipse(image, ShownMiddle, 25.5, 25.5, LightRed);
  return image;
}

IndexedImage SquareCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  constexpr int side = 50, rim = 4;
  const int rows = static_cast<int>(std::lround(side / PixelHeight));
  const int rimRows = static_cast<int>(std::lround(rim / PixelHeight));
  const int x = (CardWidth - side) / 2, y = (CardHeight - rows) / 2;
  FillRect(image, x, y, side, rows, Blue);
  FillRect(image, x + rim, y + rimRows, side - 2 * rim, rows - 2 * rimRows, LightBlue);
  return image;
}

// An equilateral triangle, point up, its rim as wide all round.
IndexedImage TriangleCard() {
  IndexedImage image = Artist::CardFace(CardWidth, CardHeight, CardHeight, Artist::Plain(Black));
  constexpr double side = 60, rim = 4;
  const double height = side * std::sqrt(3.0) / 2, inRadius = side / (2 * std::sqrt(3.0));
  const Point centre{ShownMiddle.x, ShownMiddle.y + height / 2 - inRadius};  // the centre of its inner circle
  auto corners = [&](double shrink) {
    const double k = (inRadius - shrink) / inRadius;
    const Point shown[] = {{0, inRadius - height}, {side / 2, inRadius}, {-side / 2, inRadius}};
    std::vector<Point> points;
    for (const Point& p : shown) points.push_back(FromShown({centre.x + p.x * k, centre.y + p.y * k}));
    return points;
  };
  FillPolygon(image, corners(0), Green);
  FillPolygon(image, corners(rim), LightGreen);
  return image;
}

}  // namespace

std::vector<FaceDrawing> MakeAbcCardFaces(Artist& artist) {
  std::vector<FaceDrawing> faces;
  for (std::size_t k = 0; k < std::size(LetterCards); ++k)
    faces.push_back({FileNameOf(LetterCards[k]), LetterCardFace(artist, LetterCards[k], k), PictureBox});
  return faces;
}

std::vector<Picture> MakeAbcCards(Artist& artist) {
  std::vector<Picture> cards;
  for (std::size_t k = 0; k < std::size(LetterCards); ++k)
    cards.push_back({FileNameOf(LetterCards[k]), LetterCardPicture(artist, LetterCards[k], k), CardFileSize});
  cards.push_back({"usaflag.GRF", FlagCard(), CardFileSize});
  cards.push_back({"cir.GRF", CircleCard(), CardFileSize});
  cards.push_back({"sqr.GRF", SquareCard(), CardFileSize});
  cards.push_back({"tri.GRF", TriangleCard(), CardFileSize});
  return cards;
}
