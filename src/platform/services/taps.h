// Tap zones: which rectangle of the 640 x 350 page types which key when tapped or clicked. Each
// screen offers its own table beside its key set; a tap only adds a way to type those keys.
#pragma once

#include <span>
#include <string_view>


namespace platform {

// A rectangle of the page, its edges included, and the key a tap inside it types.
struct TapZone {
  int left, top, right, bottom;
  char key;
};

// The zones of the screen now shown; the table must outlive its use (a constant of the screen).
// An empty table: a tap types nothing.
void SetTapZones(std::span<const TapZone> zones);
void ClearTapZones();

// For a screen's compile-time checks: every zone lies on the page, has a size, types a key of
// the set, and overlaps no other.
constexpr bool TapZonesFit(std::span<const TapZone> zones, std::string_view keySet) {
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const TapZone& z = zones[i];
    if (z.left < 0 || z.top < 0 || z.right > 639 || z.bottom > 349) return false;
    if (z.left > z.right || z.top > z.bottom) return false;
    if (keySet.find(z.key) == std::string_view::npos) return false;
    for (std::size_t j = i + 1; j < zones.size(); ++j) {
      const TapZone& o = zones[j];
      if (z.left <= o.right && o.left <= z.right && z.top <= o.bottom && o.top <= z.bottom) return false;
    }
  }
  return true;
}

}  // namespace platform
