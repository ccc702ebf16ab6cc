// JPEG photos in, through libjpeg (libjpeg-turbo).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "images.h"

namespace picture_kit {

struct JpegError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct JpegPicture {
  ColourImage picture;  // opaque, as stored (not yet turned upright)
  int orientation = 1;  // its EXIF orientation (exif.h), 1 when it has none
};

// Whether bytes begin as a JPEG file does.
bool LooksLikeJpeg(std::span<const uint8_t> bytes);

// A JPEG file's bytes (baseline or progressive; grey, colour or CMYK) as true colour, and the
// orientation its EXIF segment records. A photo larger than a card needs is decoded at a half,
// a quarter or an eighth of its size (libjpeg's own scaling), as long as its shorter side stays
// at least MinJpegSide. name is the file's name for the messages. Throws JpegError when the file
// is damaged, or when its decoded sides are over MaxPngSide.
JpegPicture ReadJpegBytes(std::span<const uint8_t> bytes, const std::string& name);

constexpr int MinJpegSide = 512;

}  // namespace picture_kit
