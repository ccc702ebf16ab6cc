/*
 * Finds a card's face by its file name, ignoring folder and case, and decodes that face's picture
 * afresh at each request.
 */
#include "card_faces.h"

#include <algorithm>
#include <cctype>

#include "grf.h"

namespace picture_kit {

namespace {

std::string LowerCaseFileName(const std::string& path) {
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0: the whole path is the name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

}  // namespace

const CardFace* CardFaceOf(const std::string& path) {
  const std::string name = LowerCaseFileName(path);
  for (const CardFace& face : CardFaces())
    if (LowerCaseFileName(face.fileName) == name) return &face;
  return nullptr;
}

IndexedImage FacePicture(const CardFace& face) { return DecodeGrf(face.grf); }

}  // namespace picture_kit
