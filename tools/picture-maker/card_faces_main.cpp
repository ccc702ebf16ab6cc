// card-faces EMOJI_FONT LETTER_FONT OUTPUT.cpp
// Writes the faces of the letter and number cards (the picture maker's drawing, before the
// pictures go on) as C++ data for abc-corner-picture and the page's card maker.
#include <fstream>
#include <iostream>

#include "artist.h"
#include "grf.h"

namespace {

// Opening is not checked here: a failed open leaves the stream in a failed state, the writes do
// nothing, and the check after closing throws. The list must not be empty, since the generated
// arrays take their size from their contents.
void WriteFaces(const std::string& path, const std::vector<FaceDrawing>& faces) {
  std::ofstream out(path, std::ios::trunc);
  out << "// Written at build time by the picture maker's card-faces: the cards' faces without their\n"
         "// pictures, each a GRF block, and where the picture goes.\n"
         "#include \"card_faces.h\"\n\nnamespace picture_kit {\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const FaceDrawing& face = faces[i];
    // The size comes from the face's own width and height, so the block is not padded to a card's
    // file size as picture-maker's files are.
    const std::vector<uint8_t> bytes =
        picture_kit::EncodeGrf(face.face, picture_kit::GrfDataSize(face.face.width, face.face.height));
    out << "constexpr uint8_t Face" << i << "[] = {";
    // Without the conversion to int a uint8_t would print as a character. A new row starts at k =
    // 0, 24, 48.
    for (std::size_t k = 0; k < bytes.size(); ++k) out << (k % 24 == 0 ? "\n   " : "") << " " << int{bytes[k]} << ",";
    out << "\n};\n\n";
  }
  out << "constexpr CardFace Faces[] = {\n";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    // Index i must match the loop above, as entry i refers to array Face<i>. File names go in
    // unescaped.
    const picture_kit::Box& box = faces[i].pictureBox;
    out << "    {\"" << faces[i].fileName << "\", {" << box.x << ", " << box.y << ", " << box.width << ", "
        << box.height << "}, Face" << i << "},\n";
  }
  out << "};\n\n}  // namespace\n\nstd::span<const CardFace> CardFaces() { return Faces; }\n\n}  // namespace picture_kit\n";
  // Closing flushes what is still buffered, so the check also catches a late write error.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: card-faces EMOJI_FONT LETTER_FONT OUTPUT.cpp\n";
    return 2;
  }
  try {
    Artist artist(argv[1], argv[2]);
    std::vector<FaceDrawing> faces = MakeAbcCardFaces(artist);
    // Number faces follow the ABC faces, which fixes their numbering in the output.
    for (FaceDrawing& face : MakeNumberCardFaces(artist)) faces.push_back(std::move(face));
    WriteFaces(argv[3], faces);
  } catch (const std::exception& e) {
    std::cerr << "card-faces: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
