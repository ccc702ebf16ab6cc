// The driver and font blocks carried inside the program, ready for registration.
#pragma once

#include <cstdint>

namespace platform {

// A block begins with this header; registration checks the magic, the kind and the name.
struct GraphicsBlockHeader {
  char magic[8];  // "ABC-GDB"
  uint8_t kind;   // BlockKind
  char name[9];   // the file stem, "EGAVGA", "TRIP" or "SANS", padded with zeros
  uint16_t version;
  const void* data;  // the font's strokes; none for the driver
};

enum BlockKind : uint8_t { DriverBlock = 1, FontBlock = 2 };

}  // namespace platform

extern const void* const EgaVgaDriverBlock;
extern const void* const TriplexFontBlock;
extern const void* const SansSerifFontBlock;
