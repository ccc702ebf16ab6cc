// GRF picture files: a 16-colour planar image block as the program's loaders read it.
//   word width - 1, word height - 1 (16-bit little-endian), then for each row from the top
//   four plane rows of B = (width - 1) div 8 + 1 bytes: plane 3 (worth 8), 2, 1, 0 (worth 1),
//   bit 7 of a byte the leftmost of its eight pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "images.h"

namespace picture_kit {

// The number of bytes the program reads of a card file and of an icon file.
constexpr std::size_t CardFileSize = 3046;
constexpr std::size_t IconFileSize = 470;

// The largest picture the program draws from a file: its rows lie in the CardFileSize bytes a
// card load reads, and it fits on the 640 x 350 screen.
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;
bool IsDrawnByTheProgram(int width, int height);

// A GRF file the tools cannot use, with a message that says why.
struct GrfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The header and pixel rows of a width x height picture, in bytes.
std::size_t GrfDataSize(int width, int height);

// Whether a width x height picture lies wholly in the first fileSize bytes of a file.
bool FitsInFile(int width, int height, std::size_t fileSize);

// The file for a picture: header, pixel rows, and zeros up to exactly fileSize bytes.
// Throws GrfError when the picture does not fit.
std::vector<uint8_t> EncodeGrf(const IndexedImage& picture, std::size_t fileSize);

// The picture a file holds, as its header describes it. Throws GrfError when the header
// describes a picture larger than the program draws, or when the file is too short for its
// header or for the pixel rows the header describes.
IndexedImage DecodeGrf(std::span<const uint8_t> file);

}  // namespace picture_kit
