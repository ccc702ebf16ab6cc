#include "platform/surface/builtin_blocks.h"

#include "platform/fonts/builtin_fonts.h"

namespace {
using platform::BgiBlockHeader;
constexpr BgiBlockHeader EgaVga{"ABC-BGI", platform::DriverBlock, "EGAVGA", 0x0100, nullptr};
constexpr BgiBlockHeader Triplex{"ABC-BGI", platform::FontBlock, "TRIP", 0x0100,
                                 &platform::fonts::TriplexStrokes};
constexpr BgiBlockHeader SansSerif{"ABC-BGI", platform::FontBlock, "SANS", 0x0100,
                                   &platform::fonts::SansSerifStrokes};
}  // namespace

const void* const EgaVgaDriverBlock = &EgaVga;
const void* const TriplexFontBlock = &Triplex;
const void* const SansSerifFontBlock = &SansSerif;
