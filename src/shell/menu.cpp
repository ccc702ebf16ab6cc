#include "shell/menu.h"

#include <array>

#include "activities/activities.h"
#include "common/keys.h"
#include "platform/platform.h"
#include "screens/screens.h"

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

// The entry lines whose letter is in the key set.
constexpr std::size_t RowsIn(std::string_view keySet) {
  std::size_t n = 0;
  for (const char* hotkey : MenuHotkeys) n += keySet.find(hotkey[4]) != std::string_view::npos;
  return n;
}

// A tap on an entry line types its letter, if the set has it: the line's text and 8 pixels
// around it (rows are 25 apart, so the lines' zones do not meet).
template <std::size_t Rows>
constexpr std::array<platform::TapZone, Rows> EntryTaps(std::string_view keySet) {
  std::array<platform::TapZone, Rows> zones{};
  std::size_t n = 0;
  for (int row = 0; row < 9; ++row) {
    const char letter = MenuHotkeys[row][4];
    if (keySet.find(letter) == std::string_view::npos) continue;
    const int y = 50 + 25 * row;
    const int width = 8 * static_cast<int>(std::string_view(MenuEntries[row]).size());
    zones[n++] = {180 - 8, y - 8, 180 + width + 7, y + 15, letter};
  }
  return zones;
}
constexpr auto MenuTaps = EntryTaps<RowsIn(MenuKeySet)>(MenuKeySet);
// Under the lock the exit's line offers nothing.
constexpr auto LockedMenuTaps = EntryTaps<RowsIn(LockedMenuKeySet)>(LockedMenuKeySet);
static_assert(MenuTaps.size() == 9 && LockedMenuTaps.size() == 8);
static_assert(platform::TapZonesFit(MenuTaps, MenuKeySet));
static_assert(platform::TapZonesFit(LockedMenuTaps, LockedMenuKeySet));

// The graceful exit: the farewell, then the end.
[[noreturn]] void GracefulExit() {
  ClearViewPort();
  FarewellScreen();
  CloseGraph();
  Halt(0);
}

}  // namespace

void QuickExit() {
  CloseGraph();
  Halt(0);
}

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
    if (locked)
      platform::SetTapZones(LockedMenuTaps);
    else
      platform::SetTapZones(MenuTaps);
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
