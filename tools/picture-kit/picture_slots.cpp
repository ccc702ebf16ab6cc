#include "picture_slots.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace picture_kit {

namespace {

std::optional<PictureSlot> KnownSlot(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.size() < 5 || name.substr(name.size() - 4) != ".grf") return std::nullopt;
  const std::string stem = name.substr(0, name.size() - 4);
  if (stem.size() == 1 && stem[0] >= 'a' && stem[0] <= 'z') return AbcCardSlot;
  if (stem == "usaflag" || stem == "cir" || stem == "sqr" || stem == "tri") return AbcCardSlot;
  if (stem.size() == 1 && stem[0] >= '0' && stem[0] <= '9') return NumberCardSlot;
  if (stem == "shoe" || stem == "door" || stem == "stiks" || stem == "pkup" || stem == "face") return RhymeCardSlot;
  if (stem == "s1" || stem == "q1") return IconSlot;
  return std::nullopt;
}

}  // namespace

PictureSlot SlotForFileName(const std::string& path) { return KnownSlot(path).value_or(PlainCardSlot); }

bool IsProgramPictureName(const std::string& path) { return KnownSlot(path).has_value(); }

std::string ProgramFileNameOf(const std::string& cardName) {
  std::string stem = cardName;
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
  if (stem.find('/') != std::string::npos || stem.find('.') != std::string::npos) return {};
  return IsProgramPictureName(stem + ".GRF") ? stem + ".GRF" : std::string();
}

}  // namespace picture_kit
