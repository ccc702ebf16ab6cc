/*
 * Finds how a camera held the picture and turns the picture upright. PngExifBlock locates the EXIF
 * block in a PNG, ExifOrientation reads the orientation from such a block, and TurnUpright applies
 * it. Missing or malformed data is no error: it ends as an empty block or as orientation 1, which
 * leaves the picture unchanged.
 */
#include "exif.h"

#include <cstring>

namespace picture_kit {

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3;

struct TiffReader {
  std::span<const uint8_t> bytes;
  bool bigEndian;
  // Written as a subtraction after the first test, so a huge offset or size from the file cannot
  // overflow a sum.
  bool Has(std::size_t offset, std::size_t size) const { return offset <= bytes.size() && size <= bytes.size() - offset; }
  // Does no bounds check, so Has or a size test must come first. Bytes are taken from the most
  // significant down: little-endian 2A 00 is read as 00, then 2A, giving 42.
  uint32_t Read(std::size_t offset, int size) const {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      const uint32_t byte = bytes[offset + static_cast<std::size_t>(bigEndian ? i : size - 1 - i)];
      value = value << 8 | byte;
    }
    return value;
  }
};

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

int ExifOrientation(std::span<const uint8_t> tiff) {
  // The header is 8 bytes: byte order, the number 42 and the directory's offset. An empty block
  // also ends here.
  if (tiff.size() < 8) return 1;
  TiffReader in{tiff, false};
  if (tiff[0] == 'M' && tiff[1] == 'M') in.bigEndian = true;
  else if (tiff[0] != 'I' || tiff[1] != 'I') return 1;
  if (in.Read(2, 2) != 42) return 1;
  const std::size_t directory = in.Read(4, 4);
  if (!in.Has(directory, 2)) return 1;
  const std::size_t entries = in.Read(directory, 2);
  for (std::size_t k = 0; k < entries; ++k) {
    // Entries are 12 bytes each, after the 2-byte count: tag, type, value count and value.
    const std::size_t entry = directory + 2 + 12 * k;
    if (!in.Has(entry, 12)) return 1;
    if (in.Read(entry, 2) != OrientationTag) continue;
    if (in.Read(entry + 2, 2) != ShortType || in.Read(entry + 4, 4) != 1) return 1;
    // A single short sits in the first two bytes of the 4-byte value field, in either byte order.
    const uint32_t orientation = in.Read(entry + 8, 2);
    return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
  }
  return 1;
}

std::span<const uint8_t> PngExifBlock(std::span<const uint8_t> png) {
  std::size_t at = 8;  // past the signature
  // A chunk has 12 bytes besides its data: length, type and checksum.
  while (at + 12 <= png.size()) {
    const std::size_t length = BigEndian32(&png[at]);
    // Keeps the subspan and the step to the next chunk within the file.
    if (length > png.size() - at - 12) return {};
    const uint8_t* type = &png[at + 4];
    if (std::memcmp(type, "eXIf", 4) == 0) return png.subspan(at + 8, length);
    // The search ends where the image data begins, so an eXIf chunk after it is not found.
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return {};
    at += 12 + length;
  }
  return {};
}

ColourImage TurnUpright(const ColourImage& picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const int w = picture.width, h = picture.height;
  const bool across = orientation >= 5;  // a quarter turn: the sides change places
  ColourImage upright(across ? h : w, across ? w : h);
  // Runs over the upright picture and looks up each pixel's source, so every pixel is filled
  // exactly once. With orientation 6, a 3 x 2 picture becomes 2 x 3, and its top left pixel comes
  // from (0, 1), the old bottom left: a clockwise quarter turn.
  for (int y = 0; y < upright.height; ++y)
    for (int x = 0; x < upright.width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = h - 1 - x; break;
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;
        case 8: sx = w - 1 - y, sy = x; break;
      }
      upright.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(upright.width) + static_cast<std::size_t>(x)] =
          picture.At(sx, sy);
    }
  return upright;
}

}  // namespace picture_kit
