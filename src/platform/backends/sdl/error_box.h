// A message box for the parent when a runtime error ends a run started from the desktop, where
// nobody reads the program's standard output: the report, a sentence of what it means, and an
// OK button. A window of its own, drawn with the text screen's 8 x 14 font.
#pragma once

#include <string>

namespace platform {

// Shows the box and returns once a key is pressed, its OK button or its window's close is
// clicked, or timeoutMs have passed. Needs SDL's video started; does nothing without it.
void ShowErrorBox(const std::string& report, const std::string& meaning, int timeoutMs);

}  // namespace platform
