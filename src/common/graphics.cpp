/*
 * Turns a failed graphics call into a console line and the end of the run, so callers that get
 * control back need no check of their own.
 */
#include "common/graphics.h"

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace {

int16_t GraphDriver = 0;
int16_t GraphMode = 0;
int16_t StartupError = 0;

// A failed start-up step: one line on the console, then exit status 1.
[[noreturn]] void StartupFailure(const char* prefix, int code) {
  WriteLn(prefix + GraphErrorMsg(code));
  Halt(1);
}

}  // namespace

void RegisterDriverChecked(const void* block) {
  if (RegisterGraphicsDriver(block) < 0) StartupFailure("Error registering driver: ", GraphResult());
}

void RegisterFontChecked(const void* block) {
  if (RegisterGraphicsFont(block) < 0) StartupFailure(" Error registering font: ", GraphResult());
}

void StartGraphics() {
  GraphDriver = Detect;
  InitGraph(GraphDriver, GraphMode, "");
  // Kept because the test and the message both need the code, and in the BGI reading GraphResult
  // clears it.
  StartupError = static_cast<int16_t>(GraphResult());
  if (StartupError != grOk) StartupFailure(" Grpahics System Error:", StartupError);
  SetGraphMode(1);
  HighVideo();
}
