/*
 * Reads a picture file into memory once, chooses the decoder by its first bytes rather than its
 * name, and turns the result upright. Decoder exceptions pass straight to the caller.
 */
#include "picture_file.h"

#include <cstring>
#include <vector>

#include "exif.h"
#include "jpeg_file.h"
#include "png_file.h"
#include "regular_file.h"

namespace picture_kit {

ColourImage ReadPicture(const std::string& path) {
  // One byte above the limit, so the test below can tell a file of exactly 64 MB from a longer
  // one.
  const std::vector<uint8_t> bytes = ReadRegularFile(path, MaxPictureFileBytes + 1);
  if (bytes.size() > MaxPictureFileBytes)
    throw PictureError(path + " is too big: over " + std::to_string(MaxPictureFileBytes >> 20) + " MB");
  if (LooksLikeJpeg(bytes)) {
    JpegPicture jpeg = ReadJpegBytes(bytes, path);
    return TurnUpright(jpeg.picture, jpeg.orientation);
  }
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
    return TurnUpright(ReadPngBytes(bytes, path), ExifOrientation(PngExifBlock(bytes)));
  throw PictureError(path + " is not a PNG or JPEG file");
}

}  // namespace picture_kit
