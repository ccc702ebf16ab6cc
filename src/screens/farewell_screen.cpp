#include <string_view>

#include "media/tune.h"
#include "platform/platform.h"
#include "screens/screens.h"

namespace {

struct FarewellLine {
  int y;
  std::string_view text;
};

// Drawn at x = 30 on the screen the menu has just cleared, in its yellow 8 x 8 text.
constexpr FarewellLine FarewellLines[6] = {
    {120, "            I hope you and your family gets as much enjoyment "},
    {132, "                   from this simple program as we have."},
    {156, "         abc-corner 1.0: made for a child and the grown-up beside them"},
    {196, "                                                                        "},
    {226, "                See the .DOC file for details or Print a "},
    {256, "                 registration form from the main menu."},
};
static_assert(FarewellLines[2].text.size() == 70, "the notice line is 70 characters");
static_assert(FarewellLines[3].text.size() == 72, "the blank line is 72 characters");

// 52 note pairs in 150 ms steps; row 10 runs into row 11 without a rest.
constexpr auto FarewellTune = Tune<
    "648/150 613/150 648/150 613/150 648/150 491/150 588/150 516/150 440/300 0/150 "
    "326/150 440/150 516/150 491/300 0/150 "
    "326/150 415/150 491/150 516/300 0/150 "
    "326/150 648/150 613/150 648/150 613/150 648/150 491/150 588/150 516/150 440/300 0/150 "
    "326/150 440/150 516/150 491/300 0/150 "
    "326/150 516/150 491/150 440/300 0/150 "
    "491/150 516/150 588/150 648/300 0/150 "
    "440/150 693/150 648/150 588/300 0/150 "
    "392/150 648/150 588/150 516/300 0/150 "
    "392/150 588/150 516/150 491/300 "
    "326/150 648/150 326/150 648/150 326/150 648/150 613/150 648/150 613/150 648/150 491/150 "
    "588/150 516/150 440/300 0/150 "
    "326/150 440/150 516/150 491/300 0/150 "
    "326/150 415/150 491/150 516/300 0/150 "
    "648/150 613/150 648/150 613/150 648/150 491/150 588/150 516/150 440/300 0/150 "
    "326/150 440/150 516/150 491/300 0/150 "
    "326/150 516/150 491/150 440/600">;
static_assert(FarewellTune.size() == 104);
static_assert(TuneLength(FarewellTune) == 18300);

}  // namespace

// The graceful exit's goodbye: the text, a moment, then the tune, which no key cuts short.
void FarewellScreen() {
  for (const FarewellLine& line : FarewellLines) OutTextXY(30, line.y, line.text);
  Delay(50);
  PlayTune(FarewellTune);
}
