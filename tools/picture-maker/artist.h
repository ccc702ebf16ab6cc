// The picture maker's drawing helpers: card faces, and emoji and letters placed in boxes.
#pragma once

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

  // An emoji scaled to fit each box, centred in it, all dithered onto the canvas together.
  void PutEmoji(picture_kit::IndexedImage& canvas, char32_t emoji, const std::vector<picture_kit::Box>& boxes);

  // A character of the letter font, as large as its ink fits the box, centred on its ink.
  void PutLetter(picture_kit::IndexedImage& canvas, char32_t letter, picture_kit::Box box, uint8_t colour);

  // A line of small white text with its top-left corner at (x, y), for the contact sheet.
  void PutLabel(picture_kit::IndexedImage& canvas, const std::string& text, int x, int y, uint8_t colour);

 private:
  picture_kit::FontFile emoji_;
  picture_kit::FontFile letters_;
};

std::vector<Picture> MakeAbcCards(Artist& artist);
std::vector<Picture> MakeNumberCards(Artist& artist);
std::vector<Picture> MakeRhymeCards(Artist& artist);
std::vector<Picture> MakeIcons(Artist& artist);

// A sheet of every picture, twice its size, named, and the boards as the cards lie on them.
void WriteContactSheet(const std::string& path, const std::vector<Picture>& pictures, Artist& artist);
