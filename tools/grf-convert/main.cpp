// grf-convert: puts your own pictures on the cards.
//   grf-convert PICTURE.png NAME.GRF [--size WxH] [--icon] [--background N]
//   grf-convert NAME.GRF PICTURE.png
// Which way it converts follows the second name's ending (.GRF or .png, any case).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "convert.h"
#include "grf.h"

namespace {

constexpr const char* Usage =
    "usage: grf-convert PICTURE.png NAME.GRF [--size WxH] [--icon] [--background N]\n"
    "       grf-convert NAME.GRF PICTURE.png\n"
    "A PNG becomes a card (3046 bytes) or an icon (470 bytes), scaled to fit and put into the\n"
    "16 colours; the size follows the program's name for the file (a.GRF, 7.GRF, shoe.GRF,\n"
    "s1.GRF, ...), or --size, or --icon. --background N (0-15, default 0, which shows as the\n"
    "board's background) fills around a picture of other proportions. A GRF becomes a PNG.\n";

bool EndsWith(std::string name, const std::string& ending) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

bool ParseNumber(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// "WxH" into a size; false when it is not two positive numbers.
bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string::npos && ParseNumber(std::string_view(text).substr(0, x), width) &&
         ParseNumber(std::string_view(text).substr(x + 1), height) && width > 0 && height > 0;
}

int Fail(const std::string& message) {
  std::cerr << "grf-convert: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  ToGrfOptions options;
  bool icon = false, sized = false;
  int width = 0, height = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    } else if (arg == "--icon") {
      icon = true;
    } else if (arg == "--size" && i + 1 < argc) {
      if (!ParseSize(argv[++i], width, height)) return Fail(std::string("--size wants WxH, as 96x49, not ") + argv[i]);
      sized = true;
    } else if (arg == "--background" && i + 1 < argc) {
      int colour = 0;
      if (!ParseNumber(argv[++i], colour) || colour < 0 || colour > 15)
        return Fail(std::string("--background wants a colour number from 0 to 15, not ") + argv[i]);
      options.background = static_cast<uint8_t>(colour);
    } else if (arg.starts_with("--")) {
      std::cerr << Usage;
      return Fail("unknown option " + arg);
    } else {
      names.push_back(arg);
    }
  }
  if (names.size() != 2) {
    std::cerr << Usage;
    return 2;
  }
  if (icon || sized) {
    picture_kit::PictureSlot slot = icon ? picture_kit::IconSlot : picture_kit::PlainCardSlot;
    if (sized) slot = {width, height, slot.fileSize};
    options.slot = slot;
  }
  try {
    if (EndsWith(names[1], ".grf")) {
      PngToGrf(names[0], names[1], options);
    } else if (EndsWith(names[1], ".png")) {
      if (icon || sized) return Fail("--size and --icon are for making a GRF file");
      GrfToPng(names[0], names[1]);
    } else {
      return Fail("the second name must end in .GRF (to make a picture file) or .png (to make a PNG)");
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}
