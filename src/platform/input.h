// What a backend hands to the program as input, beside the keyboard's keystrokes.
#pragma once

namespace platform {

// A tap or click at a point of the 640 x 350 page: types the key the screen's tap zones give
// for that point, if any, as if typed now.
void PostTap(int pageX, int pageY);

}  // namespace platform
