/*
 * Finds a picture's slot by looking its file name up in media::PictureNames. KnownSlot does the
 * lookup for all three public functions, which differ in their answer to a miss: PlainCardSlot,
 * false or an empty string.
 */
#include "picture_slots.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "media/picture_names.h"

namespace picture_kit {

namespace {

PictureSlot SlotOf(media::PictureUse use) {
  switch (use) {
    case media::PictureUse::AbcCard: return AbcCardSlot;
    case media::PictureUse::Icon: return IconSlot;
    case media::PictureUse::NumberCard: return NumberCardSlot;
    case media::PictureUse::RhymeCard: return RhymeCardSlot;
  }
  return PlainCardSlot;
}

// The slot of a file name in the table of the program's pictures.
std::optional<PictureSlot> KnownSlot(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  // The lambda takes unsigned char because tolower is undefined for negative values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // The length test requires a stem and keeps the substr start from wrapping below zero.
  if (name.size() < 5 || name.substr(name.size() - 4) != ".grf") return std::nullopt;
  // Table entries are compared in this one form, lower-case stem and upper-case ending:
  // "Cards/A.Grf" is looked up as "a.GRF".
  const std::string fileName = name.substr(0, name.size() - 4) + ".GRF";
  for (const media::PictureName& picture : media::PictureNames)
    if (fileName == picture.file) return SlotOf(picture.use);
  return std::nullopt;
}

}  // namespace

PictureSlot SlotForFileName(const std::string& path) { return KnownSlot(path).value_or(PlainCardSlot); }

bool IsProgramPictureName(const std::string& path) { return KnownSlot(path).has_value(); }

std::string ProgramFileNameOf(const std::string& cardName) {
  std::string stem = cardName;
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
  // KnownSlot drops folders, so without this "x/a" would match and come back with its folder.
  if (stem.find('/') != std::string::npos || stem.find('.') != std::string::npos) return {};
  return IsProgramPictureName(stem + ".GRF") ? stem + ".GRF" : std::string();
}

}  // namespace picture_kit
