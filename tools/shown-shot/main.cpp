// shown-shot SHOT.png OUT.png [ZOOM]: a shot of the page (640 x 350, in the 16 colours) as a
// 4:3 screen shows it, ZOOM (2 by default) pixels wide a page pixel and each row as tall as the
// screen makes it, so that circles are round and the title is not squashed.
#include <cstdlib>
#include <iostream>
#include <string>

#include "palette.h"
#include "png_file.h"
#include "screen_shape.h"

namespace {

// The shot's pixels as colour numbers; false if one of them is not one of the 16 colours.
bool InTheColours(const picture_kit::ColourImage& shot, picture_kit::IndexedImage& page) {
  page = picture_kit::IndexedImage(shot.width, shot.height);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint32_t argb = shot.At(x, y);
      const int colour = picture_kit::ExactColour(
          {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)});
      if (colour < 0 || (argb >> 24) != 0xFF) return false;
      page.Set(x, y, static_cast<uint8_t>(colour));
    }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: shown-shot SHOT.png OUT.png [ZOOM]\n";
    return 2;
  }
  const int zoom = argc == 4 ? std::atoi(argv[3]) : 2;
  if (zoom < 1 || zoom > 8) {
    std::cerr << "shown-shot: the zoom is a whole number from 1 to 8\n";
    return 2;
  }
  try {
    picture_kit::IndexedImage page;
    if (!InTheColours(picture_kit::ReadPng(argv[1]), page)) {
      std::cerr << "shown-shot: " << argv[1] << " is not a shot of the page: it has colours outside the 16\n";
      return 1;
    }
    picture_kit::WritePng(argv[2], picture_kit::StretchToShown(page, zoom));
  } catch (const picture_kit::PngError& e) {
    std::cerr << "shown-shot: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
