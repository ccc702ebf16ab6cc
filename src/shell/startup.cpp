#include "shell/startup.h"

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "shell/menu.h"

namespace {

int16_t GraphDriver = 0;
int16_t GraphMode = 0;
int16_t StartupError = 0;

constexpr const char* SplashTitle = "Tolvane Software.";
constexpr const char* NoticeLine = "Learning is fun together!";

// A failed start-up step: one line on the console, then exit status 1.
[[noreturn]] void StartupFailure(const char* prefix, int code) {
  WriteLn(prefix + GraphErrorMsg(code));
  Halt(1);
}

}  // namespace

void RegisterDriverChecked(const void* block) {
  if (RegisterBGIdriver(block) < 0) StartupFailure("Error registering driver: ", GraphResult());
}

void RegisterFontChecked(const void* block) {
  if (RegisterBGIfont(block) < 0) StartupFailure(" Error registering font: ", GraphResult());
}

void StartGraphics() {
  GraphDriver = Detect;
  InitGraph(GraphDriver, GraphMode, "");
  StartupError = static_cast<int16_t>(GraphResult());
  if (StartupError != grOk) StartupFailure(" Grpahics System Error:", StartupError);
  SetGraphMode(1);
  HighVideo();
}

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

void RunProgram() {
  RegisterDriverChecked(EgaVgaDriverBlock);
  RegisterFontChecked(TriplexFontBlock);
  RegisterFontChecked(SansSerifFontBlock);
  StartGraphics();
  ClearViewPort();
  SplashScreen();
  ClearDevice();
  MainMenu();
}
