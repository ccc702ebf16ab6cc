// The X display a DISPLAY value names, as the one-copy lock keys it: every way of writing one
// display is the same display, and different displays stay apart.
#include <gtest/gtest.h>

#include "platform/backends/sdl/one_copy.h"

namespace {

TEST(DisplayName, EveryWayOfWritingALocalDisplayIsOneDisplay) {
  for (const char* name : {":92", "unix:92", ":92.0", "unix:92.0", ":92.1", "unix:92.3"})
    EXPECT_EQ(platform::NormalisedXDisplay(name), ":92") << name;
}

TEST(DisplayName, AnotherHostOrNumberIsAnotherDisplay) {
  struct Case {
    const char* display;
    const char* normalised;
  };
  const Case cases[] = {
      {"otherhost:1.0", "otherhost:1"}, {"otherhost:1", "otherhost:1"}, {"localhost:1.0", "localhost:1"},
      {":9", ":9"},                     {"unix:920.0", ":920"},
      // Not a display number at the end: kept as it is, so it is never taken for another.
      {"wayland-0", "wayland-0"},       {":x", ":x"},                     {":1.x", ":1.x"},
      {"unix:", "unix:"},               {":1.", ":1."},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::NormalisedXDisplay(c.display), c.normalised) << c.display;
}

}  // namespace
