#include <string_view>

#include "common/keys.h"
#include "platform/platform.h"
#include "screens/screens.h"

namespace {

struct InfoLine {
  int y;
  std::string_view text;
};

// Drawn at x = 30 in the colours and font the menu leaves: yellow 8 x 8 text on blue.
// Every blank is part of the text.
constexpr InfoLine InfoLines[12] = {
    {50, "  This program is intended to be a Parent Child interactive          "},
    {70, "  learning game.  A storybook is alot of pictures to the young       "},
    {90, "  child, but when someone reads it, it can come ALIVE.       "},
    {110, "   The concept is simple.  The combination of sight, sound and      "},
    {130, " interest by the parent can be a real winner.                       "},
    {150, "   For example The ABC portion of this program is not necessaryily  "},
    {170, " meant to teach the ABC's but to facilitate an initiation in to "},
    {190, " the world of language, \"A\" has something to do with APPLE and so on. "},
    {210, "   Please see the .DOC file for some suggestions on how to use the        "},
    {230, " different areas of the program...                          "},
    {270, "                              Thank You for your interest...     "},
    {300, " (Press any key)"},
};

constexpr std::size_t InfoLineLengths[12] = {69, 69, 61, 68, 68, 68, 64, 70, 74, 60, 65, 16};
constexpr bool LengthsMatch() {
  for (int i = 0; i < 12; ++i)
    if (InfoLines[i].text.size() != InfoLineLengths[i]) return false;
  return true;
}
static_assert(LengthsMatch(), "an information line lost or gained a blank");

}  // namespace

// The parent's information: the text, then a wait that leaves the key for the menu.
void InfoScreen() {
  ClearDevice();
  for (const InfoLine& line : InfoLines) OutTextXY(30, line.y, line.text);
  platform::SetTapZones(TapAnywhere);
  WaitForKey();
}
