#include "shell/startup.h"

#include "common/graphics.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/menu.h"

namespace {

constexpr const char* SplashTitle = "Tolvane Software.";
constexpr const char* NoticeLine = "Learning is fun together!";

}  // namespace

void SplashScreen() {
  Randomize();
  SetTextStyle(TriplexFont, 0, 7);
  OutTextXY(GetMaxX() / 13, GetMaxY() / 3, SplashTitle);
  SetColor(Random(GetMaxColor()) + 1);
  OutTextXY(GetMaxX() / 13 + 2, GetMaxY() / 3 + 2, SplashTitle);
  SetColor(Random(GetMaxColor()) + 1);
  OutTextXY(GetMaxX() / 13 + 4, GetMaxY() / 3 + 4, SplashTitle);
  SetTextStyle(ScriptFont, 0, 7);
  SetColor(4);
  OutTextXY(GetMaxX() / 13 + 4, GetMaxY() / 2 + 11, NoticeLine);
  Delay(1950);
}

// What a runtime error cut short is let go of, so that the program starts as it first did.
void ForgetTheRunCutShort() {
  NoSound();
  DropCutShortPictureLoad();
  platform::DropPrinter();
  platform::ClearTapZones();
  platform::ResetKeyboard();
}

void RunProgram() {
  RegisterDriverChecked(EgaVgaDriverBlock);
  RegisterFontChecked(TriplexFontBlock);
  RegisterFontChecked(SansSerifFontBlock);
  platform::SetWindowCloseExit(QuickExit);
  for (;;) {
    try {
      StartGraphics();
      ClearViewPort();
      SplashScreen();
      ClearDevice();
      platform::ProgramIsUp();
      MainMenu();
    } catch (const platform::ProgramRestart&) {
      ForgetTheRunCutShort();  // the report is written: from the title again
    }
  }
}
