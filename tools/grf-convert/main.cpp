// abc-corner-picture: puts your own pictures on the cards.
//   abc-corner-picture PICTURE CARD [--whole]          into your own picture folder (PNG or JPEG)
//   abc-corner-picture PICTURE NAME.GRF [--whole] [--size WxH] [--icon] [--background N] [--raw]
//   abc-corner-picture NAME.GRF PICTURE.png [--raw]
// Which way it converts follows the second name: a card's name, or its ending (.GRF or .png).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <string>
#include <system_error>
#include <vector>

#include <getopt.h>

#include "convert.h"
#include "grf.h"
#include "platform/services/picture_folders.h"

namespace fs = std::filesystem;

namespace {

// Goes to standard output for --help and to standard error when the command line is wrong. The
// limits it states, such as colours 0-15, are checked separately in main, so both must change
// together.
constexpr const char* Usage =
    "usage: abc-corner-picture PICTURE CARD [--whole] [--background N] [--raw]\n"
    "       abc-corner-picture PICTURE NAME.GRF [--whole] [--size WxH] [--icon] [--background N] [--raw]\n"
    "       abc-corner-picture NAME.GRF PICTURE.png [--raw]\n"
    "Puts a picture of your own on one of abc-corner's cards.\n"
    "\n"
    "  PICTURE CARD       makes the card CARD (a letter a-z, a digit 0-9, usaflag, cir, sqr, tri,\n"
    "                     shoe, door, stiks, pkup, face, or the icons s1 and q1) in your own\n"
    "                     picture folder, $XDG_DATA_HOME/abc-corner/pictures (by default\n"
    "                     ~/.local/share/abc-corner/pictures), where abc-corner finds it;\n"
    "                     PICTURE is a PNG or JPEG file, turned upright as the camera says.\n"
    "                     A letter or number card keeps its white card and its letter or digit,\n"
    "                     and the picture goes where the card's own picture was\n"
    "  PICTURE NAME.GRF   makes the picture file NAME.GRF; its size follows the program's name\n"
    "                     for the file (a.GRF, 7.GRF, shoe.GRF, s1.GRF...), or --size or --icon\n"
    "  NAME.GRF PICTURE.png  turns a picture file back into a PNG, as the screen shows it\n"
    "\n"
    "  --whole            the picture over the whole card, without the card's letter or digit\n"
    "  --background N     the colour (0-15, default 0, which shows as the board's background)\n"
    "                     around a picture of other proportions and under its transparent parts;\n"
    "                     on a letter or number card, in the picture's place (default the white)\n"
    "  --size WxH         a picture of W x H pixels, as long as it fits in a card's 3046 bytes\n"
    "  --icon             an icon (470 bytes) instead of a card\n"
    "  --raw              a PNG pixel is a picture pixel (the screen shows it 480/350 times as\n"
    "                     tall as wide); without it, pictures are squeezed and stretched so that\n"
    "                     a PNG looks as the card does on screen\n"
    "  --help             shows this\n";

// Lowers only its own copy of the name, so ending must be given in lower case: "A.GRF" matches
// ".grf". The name must be longer than the ending, so a bare ".grf" does not count.
bool EndsWith(std::string name, const std::string& ending) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// True only when the whole text is one number that fits an int: "", "12a", " 5" and "+5" all fail.
// A minus sign is accepted, so callers check the range themselves. The value may be changed even
// on failure: "12a" leaves 12 in it.
bool ParseNumber(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// "WxH" into a size; false when it is not two positive numbers.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first small x: "96x49" gives 96 and 49, while "96x49x2" fails because "49x2" is
  // not wholly a number.
  const auto x = text.find('x');
  return x != std::string::npos && ParseNumber(std::string_view(text).substr(0, x), width) &&
         ParseNumber(std::string_view(text).substr(x + 1), height) && width > 0 && height > 0;
}

// Returns the exit status, so main can report and leave in one statement. Status 1 is a failure
// with a message; a wrong number of names gives 2.
int Fail(const std::string& message) {
  std::cerr << "abc-corner-picture: " << message << "\n";
  return 1;
}

}  // namespace

// Gathers all the options and names first, and only then lets the second name choose the
// conversion. Options may therefore stand before, between or after the names, and a bad option
// stops the program before any file is touched.
int main(int argc, char** argv) {
  // A file size limit is a failed write that the converter reports, not the end of the process.
  std::signal(SIGXFSZ, SIG_IGN);
  // The values from 256 up lie beyond any character, so they cannot be mistaken for a short
  // option's letter or for the 1 that getopt_long returns for a plain name. Help is 'h' so that -h
  // and --help reach the same case.
  enum Option : int { Help = 'h', Icon = 256, Raw, Size, Background, Whole };
  static const option Options[] = {
      {"help", no_argument, nullptr, Help},        {"icon", no_argument, nullptr, Icon},
      {"raw", no_argument, nullptr, Raw},          {"size", required_argument, nullptr, Size},
      {"background", required_argument, nullptr, Background}, {"whole", no_argument, nullptr, Whole},
      {nullptr, 0, nullptr, 0},
  };
  ToGrfOptions options;
  bool icon = false, sized = false;
  int width = 0, height = 0;
  opterr = 0;  // the messages below say it in our words
  // "-": names are taken in order among the options, as the usage shows them.
  std::vector<std::string> names;
  // With the leading "-" in the option string, each plain name comes back as option 1 with its
  // text in optarg, and argv is not reordered.
  for (int c; (c = getopt_long(argc, argv, "-h", Options, nullptr)) != -1;) {
    switch (c) {
      case 1: names.push_back(optarg); break;
      case Help: std::cout << Usage; return 0;
      case Icon: icon = true; break;
      case Raw: options.raw = true; break;
      case Whole: options.whole = true; break;
      case Size:
        if (!ParseSize(optarg, width, height)) return Fail(std::string("--size wants WxH, as 96x49, not ") + optarg);
        sized = true;
        break;
      case Background: {
        int colour = 0;
        // The range is checked while the number is still an int; cast to uint8_t first, 256 would
        // become 0 and pass.
        if (!ParseNumber(optarg, colour) || colour < 0 || colour > 15)
          return Fail(std::string("--background wants a colour number from 0 to 15, not ") + optarg);
        options.background = static_cast<uint8_t>(colour);
        break;
      }
      default:  // a known option without its value names itself in optopt
        std::cerr << Usage;
        if (optopt == Size || optopt == Background) return Fail(std::string(argv[optind - 1]) + " needs a value");
        return Fail(std::string("unknown option ") + argv[optind - 1]);
    }
  }
  // getopt_long stops with optind just past "--", so a file whose name begins with a dash can
  // still be given there.
  for (; optind < argc; ++optind) names.push_back(argv[optind]);  // after "--"
  if (names.size() != 2) {
    std::cerr << Usage;
    return 2;
  }
  // The byte count comes from the icon or the plain card, and --size replaces only the width and
  // height: --icon --size 20x20 makes a 20 x 20 picture padded to an icon's byte count. With
  // neither option the slot stays empty, and PngToGrf goes by the file name.
  if (icon || sized) {
    picture_kit::PictureSlot slot = icon ? picture_kit::IconSlot : picture_kit::PlainCardSlot;
    if (sized) slot = {width, height, slot.fileSize};
    options.slot = slot;
  }
  try {
    // The endings are tried before the card names, and EndsWith ignores case, so .GRF and .PNG
    // work as well.
    if (EndsWith(names[1], ".grf")) {
      PngToGrf(names[0], names[1], options);
    } else if (EndsWith(names[1], ".png")) {
      if (icon || sized) return Fail("--size and --icon are for making a GRF file");
      GrfToPng(names[0], names[1], options.raw);
    } else if (const std::string fileName = picture_kit::ProgramFileNameOf(names[1]); !fileName.empty()) {
      // Refused before the folder is made, so a rejected command leaves no new folder behind.
      if (icon || sized) return Fail("a card keeps the size the program shows it at: --size and --icon are for other names");
      const fs::path folder = platform::UserPictureFolder();
      if (folder.empty()) return Fail("neither XDG_DATA_HOME nor HOME is set, so there is no picture folder of yours");
      std::error_code error;
      // A folder that already exists is not an error here; missing parents are made too.
      fs::create_directories(folder, error);
      if (error) return Fail("cannot make the folder " + folder.string() + ": " + error.message());
      // The path ends in the program's own name for the card, from which PngToGrf finds the slot
      // and the face; what the user typed is not used.
      PngToGrf(names[0], (folder / fileName).string(), options);
      std::cout << "abc-corner-picture: wrote " << (folder / fileName).string() << "\n";
    } else {
      return Fail(names[1] + " is not a card's name: give a letter (a-z), a digit (0-9), usaflag, cir, sqr, tri, "
                             "shoe, door, stiks, pkup, face, s1 or q1; or a file name ending in .GRF or .png");
    }
  } catch (const std::exception& e) {
    // Unreadable pictures, sizes that do not fit and failed writes arrive here as exceptions, and
    // their text becomes the message.
    return Fail(e.what());
  }
  return 0;
}
