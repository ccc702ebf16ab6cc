/*
 * Fits the 640 x 350 page into an output and keeps no state between calls. ShowScreenIn works out
 * the box and the whole factors. PagePointAt uses that box to map output points back to page
 * pixels, and SharpSamples works out the blending along one axis.
 */
#include "platform/surface/shown_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/surface/screen.h"

namespace platform {
namespace {

// The monitor's picture: 640 x 350 pixels on a 4:3 screen.
constexpr int MonitorWidth = 4, MonitorHeight = 3;

}  // namespace

ShownPicture ShowScreenIn(int outputWidth, int outputHeight) {
  ShownPicture shown;
  shown.outputWidth = std::max(0, outputWidth);
  shown.outputHeight = std::max(0, outputHeight);
  int w = shown.outputWidth, h = shown.outputWidth * MonitorHeight / MonitorWidth;
  // Full width is tried first, and height takes over when that is too tall: 1000 x 600 gives h =
  // 750, so the box becomes 800 x 600 at x = 100.
  if (h > shown.outputHeight) {
    h = shown.outputHeight;
    w = shown.outputHeight * MonitorWidth / MonitorHeight;
  }
  shown.box = {(shown.outputWidth - w) / 2, (shown.outputHeight - h) / 2, w, h};
  shown.prescaleX = std::max(1, (w + ScreenWidth - 1) / ScreenWidth);
  shown.prescaleY = std::max(1, (h + ScreenHeight - 1) / ScreenHeight);
  return shown;
}

bool PagePointAt(const ShownPicture& shown, int outputX, int outputY, int& pageX, int& pageY) {
  const PictureBox& box = shown.box;
  if (box.width <= 0 || box.height <= 0 || outputX < box.x || outputY < box.y || outputX >= box.x + box.width ||
      outputY >= box.y + box.height)
    return false;
  pageX = (outputX - box.x) * ScreenWidth / box.width;
  pageY = (outputY - box.y) * ScreenHeight / box.height;
  return true;
}

std::vector<SharpSample> SharpSamples(int pageLength, int factor, int boxLength) {
  std::vector<SharpSample> samples(static_cast<std::size_t>(std::max(0, boxLength)));
  if (pageLength <= 0 || factor <= 0 || boxLength <= 0) return samples;
  const int texels = pageLength * factor;
  for (int i = 0; i < boxLength; ++i) {
    // The middle of box place i, in texels of the prescaled page, from the first texel's middle.
    const double at = (i + 0.5) * texels / boxLength - 0.5;
    const int left = std::clamp(static_cast<int>(std::floor(at)), 0, texels - 1);
    const int right = std::min(left + 1, texels - 1);
    const double share = std::clamp(at - std::floor(at), 0.0, 1.0);
    SharpSample& s = samples[static_cast<std::size_t>(i)];
    // With 640 pixels, factor 2 and 800 places, place 1 falls at texel 1.9, between pixels 0 and
    // 1, and takes 230 of 256 from pixel 1.
    s.first = left / factor;
    s.second = right / factor;
    s.secondShare = at < 0 || s.first == s.second ? 0 : static_cast<int>(std::lround(share * 256));
    // A share that rounds up to 256 is wholly the second pixel, so it is stored as that pixel
    // unblended.
    if (s.secondShare == 256) {
      s.first = s.second;
      s.secondShare = 0;
    }
  }
  return samples;
}

}  // namespace platform
