// The contact sheet: the two boards as the cards lie on them, then every picture twice its
// size with its file name, on grey so that each picture's own rectangle shows; the boards and
// the pictures stretched to show as the 4:3 screen shows them.
#include <map>

#include "artist.h"
#include "media/picture_names.h"
#include "palette.h"
#include "png_file.h"
#include "screen_shape.h"
#include "shapes.h"

using namespace picture_kit;

namespace {

void Blit(IndexedImage& sheet, const IndexedImage& picture, int x, int y, int zoom = 1) {
  for (int j = 0; j < picture.height * zoom; ++j)
    for (int i = 0; i < picture.width * zoom; ++i) sheet.Set(x + i, y + j, picture.At(i / zoom, j / zoom));
}

// Bar from corner to corner, both included, as the board draws it.
void Bar(IndexedImage& sheet, int x0, int y0, int x1, int y1, uint8_t colour) {
  FillRect(sheet, x0, y0, x1 - x0 + 1, y1 - y0 + 1, colour);
}

// A board as the program draws it on its 640 x 350 page, before it is stretched.
struct Boards {
  IndexedImage& sheet;
  const std::map<std::string, const Picture*>& byName;
  Artist& artist;

  void Card(const std::string& name, int x, int y, int ox, int oy) { Blit(sheet, byName.at(name)->image, ox + x, oy + y); }

  // The ABC board once built: the cards in their order, the strip, its line, icons, prompts.
  void Abc(int ox, int oy) {
    Bar(sheet, ox, oy, ox + 639, oy + 349, Black);
    const auto cards = media::PicturesOf<media::PictureUse::AbcCard>();
    for (int k = 0; k < 30; ++k) Card(cards[k], 10 + 100 * (k % 6), 10 + 55 * (k / 6), ox, oy);
    Bar(sheet, ox, oy + 279, ox + 639, oy + 349, Black);
    Bar(sheet, ox, oy + 289, ox + 639, oy + 291, Yellow);
    const auto icons = media::PicturesOf<media::PictureUse::Icon>();
    Card(icons[0], 100, 300, ox, oy);
    Card(icons[1], 400, 300, ox, oy);
    artist.PutLabel(sheet, "Press ( S ) for ABC's", ox + 140, oy + 310, White, true);
    artist.PutLabel(sheet, "Press ( Q ) To Quit", ox + 440, oy + 310, White, true);
  }

  // The number board after the counting rhyme: panels, number cards, prompt strip, the rhyme's
  // cards and its lyric strip.
  void Numbers(int ox, int oy) {
    Bar(sheet, ox, oy, ox + 639, oy + 349, Black);
    const uint8_t upper[] = {LightRed, Green, Cyan, LightCyan, Magenta};
    const uint8_t lower[] = {Magenta, LightGray, DarkGray, LightBlue, LightGreen};
    for (int i = 0; i < 5; ++i) Bar(sheet, ox + 120 * i, oy, ox + 120 * (i + 1), oy + 174, upper[i]);
    for (int i = 0; i < 5; ++i) Bar(sheet, ox + 120 * i, oy + 174, ox + 120 * (i + 1), oy + 349, lower[i]);
    const auto numbers = media::PicturesOf<media::PictureUse::NumberCard>();
    for (int k = 0; k < 10; ++k) Card(numbers[k], 10 + 120 * (k % 5), k < 5 ? 60 : 235, ox, oy);
    Bar(sheet, ox + 10, oy + 304, ox + 594, oy + 334, Black);
    artist.PutLabel(sheet, "(O) for ONE TWO BUCKLE MY SHOE", ox + 28, oy + 307, White, true);
    const auto rhyme = media::PicturesOf<media::PictureUse::RhymeCard>();
    for (int i = 0; i < 5; ++i) {
      Card(rhyme[i], 10 + 120 * i, 129, ox, oy);
      Bar(sheet, ox + 80, oy + 204, ox + 559, oy + 224, Black);
    }
    artist.PutLabel(sheet, "NINE - TEN, LET'S DO IT AGAIN", ox + 173, oy + 208, White, true);
  }
};

}  // namespace

void WriteContactSheet(const std::string& path, const std::vector<Picture>& pictures, Artist& artist) {
  constexpr int Columns = 6, CellWidth = 210, Zoom = 2, Margin = 20;
  const int cellHeight = 16 + ShownRows(75, Zoom) + 14;  // a label, the tallest picture, a gap
  const int boardsHeight = ShownRows(350);
  const int rows = (static_cast<int>(pictures.size()) + Columns - 1) / Columns;
  IndexedImage sheet(Margin + 2 * 660, Margin + boardsHeight + Margin + rows * cellHeight, DarkGray);

  std::map<std::string, const Picture*> byName;
  for (const Picture& picture : pictures) byName[picture.fileName] = &picture;
  IndexedImage page(640, 350, Black);
  Boards boards{page, byName, artist};
  boards.Abc(0, 0);
  Blit(sheet, StretchToShown(page), Margin, Margin);
  boards.Numbers(0, 0);
  Blit(sheet, StretchToShown(page), Margin + 660, Margin);

  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const int x = Margin + static_cast<int>(i % Columns) * CellWidth;
    const int y = Margin + boardsHeight + Margin + static_cast<int>(i / Columns) * cellHeight;
    artist.PutLabel(sheet, pictures[i].fileName, x, y, White);
    Blit(sheet, StretchToShown(pictures[i].image, Zoom), x, y + 16);
  }
  WritePng(path, sheet);
}
