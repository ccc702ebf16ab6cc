#include "picture_file.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "exif.h"
#include "jpeg_file.h"
#include "png_file.h"

namespace picture_kit {

ColourImage ReadPicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PictureError("cannot open " + path);
  std::vector<uint8_t> bytes(MaxPictureFileBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) throw PictureError("cannot read " + path);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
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
