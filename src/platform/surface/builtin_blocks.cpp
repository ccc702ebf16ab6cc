/*
 * Defines constant headers for one driver and two fonts and hands each out as an untyped pointer,
 * the form in which RegisterGraphicsDriver and RegisterGraphicsFont take a block before checking
 * its fields.
 */
#include "platform/surface/builtin_blocks.h"

#include "platform/fonts/builtin_fonts.h"

namespace {
using platform::GraphicsBlockHeader;
constexpr GraphicsBlockHeader EgaVga{"ABC-GDB", platform::DriverBlock, "EGAVGA", 0x0100, nullptr};
constexpr GraphicsBlockHeader Triplex{"ABC-GDB", platform::FontBlock, "TRIP", 0x0100,
                                 &platform::fonts::TriplexStrokes};
constexpr GraphicsBlockHeader SansSerif{"ABC-GDB", platform::FontBlock, "SANS", 0x0100,
                                   &platform::fonts::SansSerifStrokes};
}  // namespace

const void* const EgaVgaDriverBlock = &EgaVga;
const void* const TriplexFontBlock = &Triplex;
const void* const SansSerifFontBlock = &SansSerif;
