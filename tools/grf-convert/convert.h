// The two conversions of abc-corner-picture.
#pragma once

#include <optional>
#include <string>

#include "picture_slots.h"

struct ToGrfOptions {
  std::optional<picture_kit::PictureSlot> slot;  // the size and byte count; else by the output's name
  uint8_t background = 0;                        // colour around a picture that does not fill the slot
  bool raw = false;                              // a PNG pixel is a picture pixel, not a square on screen
};

// A PNG into a GRF file, fitted with its proportions kept as the screen shows them: the screen
// shows a picture pixel 480/350 times as tall as wide, so the picture is squeezed to 350/480 of
// its height. Centred on the background colour, put into the 16 colours and padded to the
// slot's byte count. A PNG that is the slot's picture as GrfToPng shows it (at 1, 2, 3...
// times) gets its rows back exactly. With raw, a pixel is a picture pixel, and a PNG of the
// slot's size is taken pixel for pixel. Throws std::runtime_error with a message for the user.
void PngToGrf(const std::string& pngPath, const std::string& grfPath, const ToGrfOptions& options);

// A GRF file into an RGB PNG of the picture its header describes, stretched to show as the
// screen shows it (each row repeated down the 480/350 rows it covers); with raw, pixel for
// pixel. Throws std::runtime_error.
void GrfToPng(const std::string& grfPath, const std::string& pngPath, bool raw = false);
