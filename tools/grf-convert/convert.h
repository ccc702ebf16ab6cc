// The two conversions of abc-corner-picture.
#pragma once

#include <optional>
#include <string>

#include "picture_slots.h"

struct ToGrfOptions {
  std::optional<picture_kit::PictureSlot> slot;  // the size and byte count; else by the output's name
  std::optional<uint8_t> background;             // colour around a picture that does not fill its place
  bool raw = false;                              // a PNG pixel is a picture pixel, not a square on screen
  bool whole = false;                            // a letter or number card's picture over the whole card
};

// A picture (PNG or JPEG, turned upright as its EXIF orientation says) into a GRF file. A letter
// or number card (by the output's name, without whole or slot) keeps its face: the white card
// with its letter or digit as the shipped card has it, the picture fitted into the place of the
// shipped card's picture. Any other picture file is the picture over the whole card. Fitted with
// its proportions kept as the screen shows them (the screen shows a picture pixel 480/350 times
// as tall as wide, so the picture is squeezed to 350/480 of its height), centred, on the
// background colour (0 when not given; with a face, the card's white unless given), put into the
// 16 colours and padded to the slot's byte count. A PNG that is the slot's picture as GrfToPng
// shows it (at 1, 2, 3... times) gets its rows back exactly, as the whole card. With raw, a pixel
// is a picture pixel, and a picture of the slot's size (at 1, 2, 3... times) is the card pixel for
// pixel. Throws std::runtime_error with a message for the user.
void PngToGrf(const std::string& pngPath, const std::string& grfPath, const ToGrfOptions& options);

// A GRF file into an RGB PNG of the picture its header describes, stretched to show as the
// screen shows it (each row repeated down the 480/350 rows it covers); with raw, pixel for
// pixel. Throws std::runtime_error.
void GrfToPng(const std::string& grfPath, const std::string& pngPath, bool raw = false);
