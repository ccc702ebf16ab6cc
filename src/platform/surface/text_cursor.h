// The text screen's cursor as the monitor shows it, drawn over a rendered text screen.
#pragma once

#include <cstdint>

#include "platform/surface/screen.h"

namespace platform {

// Draws the cursor (the two bottom lines of its cell, in the cell's text colour) into
// ScreenWidth x ScreenHeight pixels of that format.
void DrawTextCursor(uint32_t* pixels, PixelFormat format = PixelFormat::Xrgb);
// The same into rows [top, bottom) of the screen as colour numbers (RenderScreenColors).
void DrawTextCursor(uint8_t* colors, int top = 0, int bottom = ScreenHeight);

}  // namespace platform
