#include "shell/menu.h"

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

void MainMenu() {
  for (;;) {
    DrawMenu();
    MenuChime();
    ReadKeyIn(MenuKeySet);
    switch (MenuKey) {
      case 'I': case 'i': InfoScreen(); break;
      case 'A': case 'a': AbcBoard(); break;
      case 'N': case 'n': NumberBoard(); break;
      case 'S': case 's': ShapesLesson(); break;
      case 'C': case 'c': ColorsLesson(); break;
      case 'L': case 'l': SingAlongCorner(); break;
      case 'P': case 'p': OrderForm(); break;
      case 'Q': case 'q': break;
      case 'X': case 'x':
        ClearViewPort();
        FarewellScreen();
        CloseGraph();
        Halt(0);
      case '=':
        CloseGraph();
        Halt(0);
    }
  }
}
