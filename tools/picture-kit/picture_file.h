// Pictures as families have them: a PNG or a JPEG file, turned upright as its EXIF orientation
// says.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "images.h"

namespace picture_kit {

// The largest picture file the tools read.
constexpr std::size_t MaxPictureFileBytes = std::size_t{64} << 20;

// A PNG or JPEG file as premultiplied true colour, upright. Throws std::runtime_error (PngError,
// JpegError or PictureError) with a message for the user: the file cannot be opened, is not a
// regular file (a FIFO or a device is not read at all), is neither kind, is damaged, is longer than MaxPictureFileBytes or too big a picture.
ColourImage ReadPicture(const std::string& path);

struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace picture_kit
