// PNG files in and out, through libpng.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "images.h"

namespace picture_kit {

// A PNG file the tools cannot use, with a message that says why.
struct PngError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The largest picture side the tools take in.
constexpr int MaxPngSide = 8192;

// Whether a file begins with the PNG signature.
bool LooksLikePng(const std::string& path);

// Reads any PNG (grey, palette, colour, with or without transparency) as premultiplied
// true colour. Throws PngError when the file is missing, is not a PNG, is damaged, or has a
// side longer than MaxPngSide.
ColourImage ReadPng(const std::string& path);
// The same from a PNG file's bytes; name is the file's name for the messages.
ColourImage ReadPngBytes(std::span<const uint8_t> bytes, const std::string& name);

// Writes a picture in the 16 colours as an RGB PNG, each pixel zoom x zoom. Throws PngError.
void WritePng(const std::string& path, const IndexedImage& picture, int zoom = 1);

}  // namespace picture_kit
