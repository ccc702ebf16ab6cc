/*
 * Converts between pictures of one byte a pixel and the four-plane file block. Encoding checks the
 * size, writes the header and spreads the bits of each colour over four plane rows; decoding reads
 * the header, checks it against the drawing limits and the real file length, and gathers the bits
 * again. Both directions take their row offsets from PlaneBytes, as GrfDataSize does, so a picture
 * that passes the size checks keeps every offset inside the buffer.
 */
#include "grf.h"

#include <string>

namespace picture_kit {

namespace {

// Rounds up to whole bytes: 8 pixels take 1 byte, 9 take 2.
std::size_t PlaneBytes(int width) { return static_cast<std::size_t>((width - 1) / 8 + 1); }

void PutWord(std::vector<uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The caller makes sure that at + 1 is inside the span; DecodeGrf does so with its four-byte test.
int Word(std::span<const uint8_t> in, std::size_t at) { return in[at] | in[at + 1] << 8; }

}  // namespace

// A 64 x 95 card takes 4 + 8 * 4 * 95 = 3044 bytes, just within CardFileSize.
std::size_t GrfDataSize(int width, int height) {
  return 4 + PlaneBytes(width) * 4 * static_cast<std::size_t>(height);
}

bool FitsInFile(int width, int height, std::size_t fileSize) {
  // The header stores each side less one in 16 bits, hence 65536. The range tests come first, so
  // GrfDataSize is not reached with a zero or negative side.
  return width >= 1 && height >= 1 && width <= 65536 && height <= 65536 &&
         GrfDataSize(width, height) <= fileSize;
}

bool IsDrawnByTheProgram(int width, int height) {
  return width <= ScreenWidth && height <= ScreenHeight && FitsInFile(width, height, CardFileSize);
}

std::vector<uint8_t> EncodeGrf(const IndexedImage& picture, std::size_t fileSize) {
  if (!FitsInFile(picture.width, picture.height, fileSize))
    throw GrfError("a " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                   " picture needs " + std::to_string(GrfDataSize(picture.width, picture.height)) +
                   " bytes, more than the " + std::to_string(fileSize) + " the program reads");
  // The zeros are both the padding after the rows and the cleared planes that the loop below only
  // sets bits in.
  std::vector<uint8_t> out(fileSize, 0);
  PutWord(out, 0, picture.width - 1);
  PutWord(out, 2, picture.height - 1);
  const std::size_t planeBytes = PlaneBytes(picture.width);
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t row = 4 + static_cast<std::size_t>(y) * planeBytes * 4;
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t colour = picture.At(x, y) & 15;
      const std::size_t byte = static_cast<std::size_t>(x / 8);
      // Pixel 10 is in byte 1 of its plane row, under mask 0x20.
      const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
      // Colour 10 is 8 + 2, so it sets its bit in the first and third plane rows.
      for (int plane = 0; plane < 4; ++plane)  // planes 3, 2, 1, 0 in that order
        if (colour & (8 >> plane)) out[row + static_cast<std::size_t>(plane) * planeBytes + byte] |= bit;
    }
  }
  return out;
}

IndexedImage DecodeGrf(std::span<const uint8_t> file) {
  if (file.size() < 4)
    throw GrfError("it is " + std::to_string(file.size()) + " bytes long, too short for a GRF header");
  const int width = Word(file, 0) + 1;
  const int height = Word(file, 2) + 1;
  const std::size_t needed = GrfDataSize(width, height);
  // Tested before the picture is allocated, so a header claiming 65536 x 65536 costs no memory.
  // The byte limit is CardFileSize even when the file is longer.
  if (!IsDrawnByTheProgram(width, height))
    throw GrfError("its header describes a " + std::to_string(width) + " x " + std::to_string(height) +
                   " picture of " + std::to_string(needed) + " bytes, larger than the program draws (at most " +
                   std::to_string(ScreenWidth) + " x " + std::to_string(ScreenHeight) + ", in " +
                   std::to_string(CardFileSize) + " bytes)");
  // Bytes after the last row are ignored, and a file shorter than CardFileSize is accepted if its
  // rows are complete.
  if (needed > file.size())
    throw GrfError("its header describes a " + std::to_string(width) + " x " + std::to_string(height) +
                   " picture of " + std::to_string(needed) + " bytes, but the file has only " +
                   std::to_string(file.size()));
  IndexedImage picture(width, height);
  const std::size_t planeBytes = PlaneBytes(width);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = 4 + static_cast<std::size_t>(y) * planeBytes * 4;
    for (int x = 0; x < width; ++x) {
      const std::size_t byte = static_cast<std::size_t>(x / 8);
      const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane)
        if (file[row + static_cast<std::size_t>(plane) * planeBytes + byte] & bit)
          colour = static_cast<uint8_t>(colour | (8 >> plane));
      picture.Set(x, y, colour);
    }
  }
  return picture;
}

}  // namespace picture_kit
