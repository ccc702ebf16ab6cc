// Where the screen shows in an output of any size, and how it is scaled there. The 640 x 350
// page shows as the 4:3 monitor showed it (each pixel 1 wide and 480/350 tall): in the largest
// 4:3 box that fits, centred, black around it. It gets there in two steps ("sharp bilinear"):
// scaled up by whole factors, each pixel a block of texels, the smallest factors that reach
// the box; then filtered linearly down to the box. The filter only narrows a pixel's block, so
// every pixel's middle shows its own colour and only the seams between pixels blend: every line
// of the page shows equally thick and edges stay crisp.
//
// The window and the page both show the screen through this. The output's size is in its own
// pixels (device pixels, not the desktop's logical ones), whoever measured it.
#pragma once

#include <vector>

namespace platform {

struct PictureBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureBox&) const = default;
};

struct ShownPicture {
  int outputWidth = 0, outputHeight = 0;
  PictureBox box;
  // The whole factors the page is scaled up by before it is filtered to the box.
  int prescaleX = 1, prescaleY = 1;
};

ShownPicture ShowScreenIn(int outputWidth, int outputHeight);

// The page's pixel under a point of the output; false off the picture.
bool PagePointAt(const ShownPicture& shown, int outputX, int outputY, int& pageX, int& pageY);

// The two steps as one: what one row or column of the box shows, along one axis. It blends
// page pixel `first` with page pixel `second` (the next, or the same one away from seams),
// taking `secondShare` 256ths of the second.
struct SharpSample {
  int first = 0, second = 0;
  int secondShare = 0;  // 0-256
};
// For each of boxLength places along an axis of pageLength pixels prescaled by factor: the
// sample a linear filter reads there from the prescaled page, texel centres at halves.
std::vector<SharpSample> SharpSamples(int pageLength, int factor, int boxLength);

}  // namespace platform
