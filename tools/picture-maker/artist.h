// The picture maker's drawing helpers: card faces, and emoji and letters placed in boxes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "glyphs.h"
#include "images.h"
#include "scale.h"

// One picture file to write: its name as the program opens it, the picture, and the number
// of bytes the program reads of it (the file is padded to exactly that).
struct Picture {
  std::string fileName;
  picture_kit::IndexedImage image;
  std::size_t fileSize;
};

// An emoji colour shown as one of the 16 instead, where the nearest of the 16 would give a thing
// another thing's colour (a peach pig shows pink, a yellow-green frog green). A card has up to
// MaxRepaints of them; an empty one, {}, does nothing.
struct Repaint {
  uint32_t from = 0;  // 0xRRGGBB in the emoji, and colours close to it
  uint8_t to = 0;     // a colour number
  bool operator==(const Repaint&) const = default;
};
constexpr std::size_t MaxRepaints = 3;
using Repaints = std::array<Repaint, MaxRepaints>;

class Artist {
 public:
  Artist(const std::string& emojiFont, const std::string& letterFont);

  // What a card lies on: one colour down to row lowerFrom of the card, another from there on.
  struct Ground {
    uint8_t upper;
    uint8_t lower;
    int lowerFrom;
  };
  static constexpr Ground Plain(uint8_t colour) { return {colour, colour, 0}; }

  // A card of width x height whose top faceHeight rows are a white face with round corners;
  // the corners and the rows below the face are in the colours of what the card lies on, so
  // that the face alone shows as the card.
  static picture_kit::IndexedImage CardFace(int width, int height, int faceHeight, Ground ground);

  // Everything is drawn for the screen's shape (see screen_shape.h): squeezed to 350/480 of its
  // height, so that it shows in its true proportions.

  // An emoji scaled to fit each box, centred in it, all dithered onto the canvas together.
  void PutEmoji(picture_kit::IndexedImage& canvas, char32_t emoji, const std::vector<picture_kit::Box>& boxes,
                const Repaints& repaints = {});

  // A character of the letter font, as large as its ink fits the box, centred on its ink.
  void PutLetter(picture_kit::IndexedImage& canvas, char32_t letter, picture_kit::Box box, uint8_t colour);

  // A line of small text with its top-left corner at (x, y), for the contact sheet; squeezed
  // when it goes on a board that is stretched to show as the screen shows it.
  void PutLabel(picture_kit::IndexedImage& canvas, const std::string& text, int x, int y, uint8_t colour,
                bool squeezed = false);

 private:
  picture_kit::FontFile emoji_;
  picture_kit::FontFile letters_;
};

// A letter or number card before its picture goes on: the face with its letter or digit, and the
// box its picture goes in. The shipped card is this face with its own picture; a parent's
// picture goes in the same box (see picture-kit/card_faces.h).
struct FaceDrawing {
  std::string fileName;
  picture_kit::IndexedImage face;
  picture_kit::Box pictureBox;
};

std::vector<FaceDrawing> MakeAbcCardFaces(Artist& artist);     // a to z
std::vector<FaceDrawing> MakeNumberCardFaces(Artist& artist);  // 0 to 9

std::vector<Picture> MakeAbcCards(Artist& artist);
std::vector<Picture> MakeNumberCards(Artist& artist);
std::vector<Picture> MakeRhymeCards(Artist& artist);
std::vector<Picture> MakeIcons(Artist& artist);

// A sheet of the boards as the cards lie on them, then every picture twice its size, named,
// all shown as the 4:3 screen shows them.
void WriteContactSheet(const std::string& path, const std::vector<Picture>& pictures, Artist& artist);
