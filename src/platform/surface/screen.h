// What a backend reads to show the screen: the visual page through the palette, or the text
// console, both as 640 x 350 RGB pixels.
#pragma once

#include <cstdint>

#include "platform/surface/palette.h"

namespace platform {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;

enum class DisplayMode { Text, Graphics };

DisplayMode CurrentDisplayMode();

// The pixel values (0-15) of a graphics page.
const uint8_t* PagePixels(int page);
int VisualPage();
int ActivePage();

// Renders the screen as shown now (visual page through the palette, or the text screen) into
// ScreenWidth x ScreenHeight pixels of 0xRRGGBB.
void RenderScreen(uint32_t* out);

}  // namespace platform
