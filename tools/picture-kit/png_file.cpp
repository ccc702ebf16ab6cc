/*
 * Reads PNG data into premultiplied colour words and writes indexed pictures as RGB PNG files,
 * through libpng's png_image interface. ReadPng loads a file and hands it to ReadPngBytes, which
 * checks signature, header and side limit before it allocates pixels. WritePng encodes the whole
 * image in memory before it touches the file. Failures in reading and writing are thrown as
 * PngError.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "palette.h"
#include "platform/services/whole_file.h"

namespace picture_kit {

bool LooksLikePng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char signature[8] = {};
  in.read(reinterpret_cast<char*>(signature), sizeof signature);
  // A missing or short file gives a count under 8, and so false rather than an exception.
  return in.gcount() == sizeof signature && png_sig_cmp(signature, 0, sizeof signature) == 0;
}

ColourImage ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PngError("cannot open " + path);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ReadPngBytes(bytes, path);
}

ColourImage ReadPngBytes(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw PngError(name + " is not a PNG file");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Reads only the header, so the sides are known before any pixel memory is taken.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw PngError(name + " is a damaged PNG file (" + image.message + ")");
  if (image.width > MaxPngSide || image.height > MaxPngSide) {
    // A read that has begun holds libpng memory until it is finished or freed; width and height
    // stay readable for the message.
    png_image_free(&image);
    throw PngError(name + " is too big: " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " pixels, at most " + std::to_string(MaxPngSide) + " a side");
  }
  // Must be set before PNG_IMAGE_SIZE, which works the buffer size out from the format. Whatever
  // the file holds, libpng then delivers four bytes a pixel.
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    throw PngError(name + " is a damaged PNG file (" + image.message + ")");

  ColourImage picture(static_cast<int>(image.width), static_cast<int>(image.height));
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t* p = &pixels[i * 4];
    const uint32_t a = p[3];
    // Adding 127 rounds to the nearest value: 201 at alpha 128 gives (25728 + 127) / 255 = 101,
    // where plain division gives 100.
    auto premultiplied = [a](uint8_t v) { return (v * a + 127) / 255; };
    picture.pixels[i] = a << 24 | premultiplied(p[2]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[0]);
  }
  return picture;
}

void WritePng(const std::string& path, const IndexedImage& picture, int zoom) {
  const int w = picture.width * zoom, h = picture.height * zoom;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Integer division repeats each pixel zoom times both ways: at zoom 3, columns 3 to 5 all
      // show pixel 1. The mask keeps the index within the 16 colours.
      const Rgb& c = Palette[picture.At(x / zoom, y / zoom) & 15];
      uint8_t* out = &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  std::vector<char> file;
  // The first pass only measures the encoded size; the second writes into a buffer of that size.
  if (png_image_write_get_memory_size(image, size, 0, bytes.data(), 0, nullptr)) {
    file.resize(size);
    // Clearing the buffer lets a failure of either pass reach the single test below, with libpng's
    // message still in image.
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, bytes.data(), 0, nullptr)) file.clear();
  }
  if (file.empty()) throw PngError("cannot write " + path + " (" + image.message + ")");
  // A file that is there is replaced only by a whole new one.
  const std::string why = platform::WriteWholeFile(path, std::string_view(file.data(), size));
  if (!why.empty()) throw PngError("cannot write " + path + ": " + why);
}

}  // namespace picture_kit
