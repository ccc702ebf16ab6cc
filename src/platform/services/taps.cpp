/*
 * Finds the offered rectangle that holds a page point and posts its key as a keystroke.
 */
#include "platform/services/taps.h"

#include "platform/input.h"
#include "platform/pc_keys.h"

namespace platform {
namespace {

std::span<const TapZone> offered;

}  // namespace

void SetTapZones(std::span<const TapZone> zones) { offered = zones; }
void ClearTapZones() { offered = {}; }

// The first match in table order wins; a zone from 10 to 20 takes both 10 and 20.
std::optional<Keystroke> KeyAtTap(int pageX, int pageY) {
  for (const TapZone& z : offered)
    if (pageX >= z.left && pageX <= z.right && pageY >= z.top && pageY <= z.bottom)
      return Keystroke{static_cast<uint8_t>(z.key), ScanOfCharacter(z.key)};
  return std::nullopt;
}

std::optional<Keystroke> PostTap(int pageX, int pageY) {
  const std::optional<Keystroke> key = KeyAtTap(pageX, pageY);
  // Empty also when PostKeystroke returns false.
  if (key && PostKeystroke(*key)) return key;
  return std::nullopt;
}

}  // namespace platform
