// The letter and number cards as the picture maker draws them before their pictures go on: the
// white face with its letter or digit in its colour and place, and the box its picture goes in.
// The picture maker's card-faces writes them at build time (card_faces_data.cpp), from the same
// drawing as the shipped cards, so that a parent's own picture goes on a card as its shipped
// picture does.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "boxes.h"
#include "images.h"

namespace picture_kit {

struct CardFace {
  const char* fileName;          // as the program opens it: "a.GRF", "7.GRF"
  Box pictureBox;                // where the card's picture goes
  std::span<const uint8_t> grf;  // the face without its picture, as a GRF block
};

// Every card that has a face: the letters a to z and the digits 0 to 9.
std::span<const CardFace> CardFaces();

// The face of a picture file by its name (any folder, any case), or null for the pictures that
// take the whole card (the flag, the shapes, the rhyme's cards, the icons, other names).
const CardFace* CardFaceOf(const std::string& path);

// The face's picture, the card's size.
IndexedImage FacePicture(const CardFace& face);

}  // namespace picture_kit
