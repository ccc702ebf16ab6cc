/*
 * Decodes a PNG through libpng into rows of 8-bit RGB pixels, and converts between colour numbers
 * and RGB values through one table of 16 entries.
 */
#include "support/png_image.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

PngImage ReadPng(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) throw std::runtime_error("cannot open " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this branch must free the read struct and close
  // the file before it throws.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    throw std::runtime_error("cannot read " + path);
  }
  png_init_io(png, in);
  png_read_info(png, info);
  // These conversions bring the supported formats to three bytes a pixel, the layout of Rgb8, and
  // must be set before png_read_update_info applies them.
  png_set_strip_16(png);
  png_set_palette_to_rgb(png);
  png_set_gray_to_rgb(png);
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  PngImage image;
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  // Each row pointer leads into the one pixel block, so libpng decodes straight into the image.
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(&image.pixels[static_cast<std::size_t>(y) * image.width]);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  return image;
}

namespace {
constexpr Rgb8 Colors[16] = {{0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},
                             {170, 0, 0},   {170, 0, 170},   {170, 85, 0},   {170, 170, 170},
                             {85, 85, 85},  {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
                             {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
}

// Only the low four bits count: 17 gives the colour of 1.
Rgb8 ScreenColor(int index) { return Colors[index & 15]; }

// Only an exact match counts; a shade one step off gives -1.
int ColorIndex(Rgb8 rgb) {
  for (int i = 0; i < 16; ++i)
    if (Colors[i] == rgb) return i;
  return -1;
}
