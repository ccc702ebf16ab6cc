// The orientation a camera records in a photo's EXIF data, and turning a picture upright by it.
#pragma once

#include <cstdint>
#include <span>

#include "images.h"

namespace picture_kit {

// The orientation (tag 0x0112) in the first directory of an EXIF block, a TIFF header and what
// follows it (a JPEG's APP1 segment after its "Exif\0\0", a PNG's eXIf chunk): 1 to 8, or 1
// (upright) when the block has none or is damaged. Reads nothing outside the block.
int ExifOrientation(std::span<const uint8_t> tiff);

// The EXIF block of a PNG file's bytes (its eXIf chunk, before the image data), or an empty
// span. Reads nothing outside the bytes.
std::span<const uint8_t> PngExifBlock(std::span<const uint8_t> png);

// The picture as it is meant to be seen, for an EXIF orientation: 2 mirrored, 3 half turned,
// 4 flipped, 5 transposed, 6 turned a quarter clockwise, 7 transversed, 8 turned a quarter
// anticlockwise; any other value leaves it as it is.
ColourImage TurnUpright(const ColourImage& picture, int orientation);

}  // namespace picture_kit
