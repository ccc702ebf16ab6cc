/*
 * Builds picture files in memory and writes them out, deriving each one's number and colour from
 * its name's place in two constant tables. PictureFolder makes a folder and WriteTestPictures
 * fills it, packing each wanted picture with Block. Tests that call PictureOf get the same number
 * and colour that went into the file.
 */
#include "test_pictures.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/harness.h"

namespace {

// A name's place here is its number, so a name added in the middle changes the number of all that
// follow, icons included.
constexpr const char* CardNames[] = {
    "a.GRF", "b.GRF", "c.GRF", "d.GRF", "e.GRF", "f.GRF", "g.GRF", "h.GRF", "i.GRF", "j.GRF",
    "k.GRF", "l.GRF", "m.GRF", "n.GRF", "o.GRF", "p.GRF", "q.GRF", "r.GRF", "s.GRF", "t.GRF",
    "u.GRF", "v.GRF", "w.GRF", "x.GRF", "y.GRF", "z.GRF", "usaflag.GRF", "cir.GRF", "sqr.GRF",
    "tri.GRF", "1.GRF", "2.GRF", "3.GRF", "4.GRF", "5.GRF", "6.GRF", "7.GRF", "8.GRF", "9.GRF",
    "0.GRF", "shoe.GRF", "door.GRF", "stiks.GRF", "pkup.GRF", "face.GRF",
};
constexpr const char* IconNames[] = {"s1.GRF", "q1.GRF"};

// Numbers: cards 1-45 in the order above, icons 46 and 47.
int NumberOf(const std::string& name) {
  int number = 1;
  for (const char* card : CardNames) {
    if (name == card) return number;
    ++number;
  }
  for (const char* icon : IconNames) {
    if (name == icon) return number;
    ++number;
  }
  throw std::invalid_argument("no test picture " + name);
}

// A planar block: header words, then per row the planes 3, 2, 1, 0, padded to size bytes.
std::vector<uint8_t> Block(int width, int height, const TestPicture& picture, std::size_t size) {
  std::vector<int> pixels(static_cast<std::size_t>(width) * height, picture.color);
  pixels[0] = picture.number & 15;
  pixels[1] = picture.number >> 4;
  int rowBytes = (width - 1) / 8 + 1;
  // Both sizes are stored less one, low byte first: 64 x 95 gives 63, 0, 94, 0.
  std::vector<uint8_t> block = {static_cast<uint8_t>(width - 1), static_cast<uint8_t>((width - 1) >> 8),
                                static_cast<uint8_t>(height - 1), static_cast<uint8_t>((height - 1) >> 8)};
  for (int y = 0; y < height; ++y)
    for (int plane = 3; plane >= 0; --plane)
      for (int b = 0; b < rowBytes; ++b) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          int x = b * 8 + bit;
          // The leftmost pixel goes into the top bit; in a 30-wide icon the last two bits of each
          // plane row stay 0.
          if (x < width && (pixels[static_cast<std::size_t>(y) * width + x] >> plane & 1))
            byte = static_cast<uint8_t>(byte | 0x80 >> bit);
        }
        block.push_back(byte);
      }
  // A card comes to 4 + 95 x 4 x 8 = 3044 bytes and an icon to 4 + 29 x 4 x 4 = 468, so each gains
  // two zeros. The check comes first because resize would silently cut a longer block.
  if (block.size() > size) throw std::logic_error("test picture too large");
  block.resize(size, 0);
  return block;
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// The remainder is taken before the 1 is added: number 7 gives colour 15, 8 gives 2 and 15 gives
// 1.
TestPicture PictureOf(const std::string& name) {
  int number = NumberOf(name);
  // The colour runs through 1-15 in steps of two, so that no number or rhyme card has the
  // colour of a number-board panel it lies on, nor that of the number card it covers.
  return {number, 1 + 2 * number % 15};
}

void WriteTestPictures(const std::filesystem::path& folder, const std::set<std::string>& missing) {
  for (const char* card : CardNames)
    if (!missing.contains(card)) Write(folder / card, Block(64, 95, PictureOf(card), 3046));
  for (const char* icon : IconNames)
    if (!missing.contains(icon)) Write(folder / icon, Block(30, 29, PictureOf(icon), 470));
}

std::filesystem::path PictureFolder(const std::string& name, const std::set<std::string>& missing) {
  std::filesystem::path folder = ScratchFolder(name);
  WriteTestPictures(folder, missing);
  return folder;
}
