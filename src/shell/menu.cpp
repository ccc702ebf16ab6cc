#include "shell/menu.h"

#include <array>
#include <span>

#include "activities/activities.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "shell/keys.h"

namespace {

constexpr const char* MenuEntries[9] = {
    "  (   )  for Information",  "  (   )  for ABC'S Game",    "  (   )  for NUMBERS Game",
    "  (   )  for SHAPES Game",  "  (   )  for Color's Game",  "  (   )  Sing Along Corner",
    "  (   )  This MENU from Anywhere", "  (   )  To Print Order Form", "  (   )  EXIT Gracefully",
};
constexpr const char* MenuHotkeys[9] = {"    I", "    A", "    N", "    S", "    C",
                                        "    L", "    Q", "    P", "    X"};
constexpr std::string_view MenuKeySet = "=ACILNPQSXacilnpqsx";
// Under the child lock the single-key exits are not in the set (nor, so, their scan-code twins).
constexpr std::string_view LockedMenuKeySet = "ACILNPQSacilnpqs";

// A tap on an entry line types its letter: the line's text and 8 pixels around it (rows are
// 25 apart, so the lines' zones do not meet).
constexpr std::array<platform::TapZone, 9> EntryTaps(bool locked) {
  std::array<platform::TapZone, 9> zones{};
  std::size_t n = 0;
  for (int row = 0; row < 9; ++row) {
    const char letter = MenuHotkeys[row][4];
    if (locked && LockedMenuKeySet.find(letter) == std::string_view::npos) continue;
    const int y = 50 + 25 * row;
    const int width = 8 * static_cast<int>(std::string_view(MenuEntries[row]).size());
    zones[n++] = {180 - 8, y - 8, 180 + width + 7, y + 15, letter};
  }
  for (; n < zones.size(); ++n) zones[n] = {0, 0, 0, 0, '\0'};
  return zones;
}
constexpr auto MenuTaps = EntryTaps(false);
// The exit's line offers nothing under the lock: the first eight lines are the others.
constexpr auto LockedMenuTaps = EntryTaps(true);
constexpr std::span<const platform::TapZone> LockedMenuTapsInUse(LockedMenuTaps.data(), 8);
static_assert(platform::TapZonesFit(MenuTaps, MenuKeySet));
static_assert(platform::TapZonesFit(LockedMenuTapsInUse, LockedMenuKeySet));
static_assert(LockedMenuTaps[8].key == '\0', "only the exit's line is left out under the lock");

// The graceful exit: the farewell, then the end.
[[noreturn]] void GracefulExit() {
  ClearViewPort();
  FarewellScreen();
  CloseGraph();
  Halt(0);
}

[[noreturn]] void QuickExit() {
  CloseGraph();
  Halt(0);
}

}  // namespace

void DrawMenu() {
  SetBkColor(1);
  ClearDevice();
  SetColor(15);
  SetLineStyle(0, 0, 0);
  SetFillStyle(SolidFill, 4);
  Bar(120, 15, 490, 315);
  Rectangle(130, 35, 480, 300);
  Rectangle(130, 30, 480, 295);
  Rectangle(130, 25, 480, 290);
  SetColor(15);
  for (int row = 0; row < 9; ++row) OutTextXY(180, 50 + 25 * row, MenuEntries[row]);
  SetColor(14);
  SetTextStyle(DefaultFont, 0, 1);
  for (int row = 0; row < 9; ++row) OutTextXY(180, 50 + 25 * row, MenuHotkeys[row]);
}

void MenuChime() {
  Sound(491);
  Delay(45);
  NoSound();
  Sound(516);
  Delay(45);
  NoSound();
  Sound(491);
  NoSound();
}

// Under the child lock, the parent's key leaves gracefully from the menu and at once from
// anywhere else.
void MainMenu() {
  const bool locked = platform::ChildLockOn();
  for (;;) {
    DrawMenu();
    platform::SetTapZones(locked ? LockedMenuTapsInUse : std::span<const platform::TapZone>(MenuTaps));
    MenuChime();
    platform::SetParentExit(GracefulExit);
    ReadKeyIn(locked ? LockedMenuKeySet : MenuKeySet);
    platform::SetParentExit(QuickExit);
    platform::ClearTapZones();
    switch (MenuKey) {
      case 'I': case 'i': InfoScreen(); break;
      case 'A': case 'a': AbcBoard(); break;
      case 'N': case 'n': NumberBoard(); break;
      case 'S': case 's': ShapesLesson(); break;
      case 'C': case 'c': ColorsLesson(); break;
      case 'L': case 'l': SingAlongCorner(); break;
      case 'P': case 'p': OrderForm(); break;
      case 'Q': case 'q': break;
      case 'X': case 'x': GracefulExit();
      case '=': QuickExit();
    }
  }
}
