// The two conversions of grf-convert.
#pragma once

#include <optional>
#include <string>

#include "picture_slots.h"

struct ToGrfOptions {
  std::optional<picture_kit::PictureSlot> slot;  // the size and byte count; else by the output's name
  uint8_t background = 0;                        // colour around a picture that does not fill the slot
};

// A PNG into a GRF file: scaled with its proportions kept to fit the slot, centred on the
// background colour, dithered to the 16 colours and padded to the slot's byte count. A PNG
// that already has the slot's size is taken pixel for pixel. Throws std::runtime_error with a
// message for the user.
void PngToGrf(const std::string& pngPath, const std::string& grfPath, const ToGrfOptions& options);

// A GRF file into an RGB PNG of the picture its header describes. Throws std::runtime_error.
void GrfToPng(const std::string& grfPath, const std::string& pngPath);
