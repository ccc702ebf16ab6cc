// picture-maker EMOJI_FONT LETTER_FONT PICTURES_DIR CONTACT_SHEET
// Draws the program's 47 pictures and writes each as the GRF file the program opens, padded to
// the byte count the program reads, and a contact sheet PNG of them all.
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "artist.h"
#include "grf.h"
#include "media/picture_names.h"

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The pictures drawn are the program's, each once: the table of picture names lists them all.
void CheckAgainstTheTable(const std::vector<Picture>& pictures) {
  std::set<std::string> drawn;
  for (const Picture& picture : pictures)
    if (!drawn.insert(picture.fileName).second) throw std::runtime_error(picture.fileName + " is drawn twice");
  for (const media::PictureName& name : media::PictureNames)
    if (drawn.erase(name.file) == 0) throw std::runtime_error(std::string(name.file) + " is not drawn");
  if (!drawn.empty()) throw std::runtime_error(*drawn.begin() + " is not one of the program's pictures");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: picture-maker EMOJI_FONT LETTER_FONT PICTURES_DIR CONTACT_SHEET\n";
    return 2;
  }
  try {
    Artist artist(argv[1], argv[2]);
    std::vector<Picture> pictures;
    for (auto make : {MakeAbcCards, MakeIcons, MakeNumberCards, MakeRhymeCards})
      for (Picture& picture : make(artist)) pictures.push_back(std::move(picture));
    CheckAgainstTheTable(pictures);
    for (const Picture& picture : pictures)
      WriteFile(std::string(argv[3]) + "/" + picture.fileName, picture_kit::EncodeGrf(picture.image, picture.fileSize));
    WriteContactSheet(argv[4], pictures, artist);
  } catch (const std::exception& e) {
    std::cerr << "picture-maker: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
