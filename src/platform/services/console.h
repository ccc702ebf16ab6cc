// The console: an 80 x 25 text screen with a cursor and a current text attribute.
#pragma once

#include <cstdint>
#include <string_view>

void TextColor(int color);
void HighVideo();

// Console text at the cursor in the current colour; WriteLn adds a line end (CR LF).
void Write(std::string_view text);
void WriteLn(std::string_view text = {});

namespace platform {

constexpr int ConsoleColumns = 80;
constexpr int ConsoleRows = 25;

struct ConsoleCell {
  uint8_t ch;
  uint8_t attr;  // foreground in bits 0-3, background in bits 4-6
};

const ConsoleCell& ConsoleAt(int row, int column);
int ConsoleCursorRow();     // 0-based
int ConsoleCursorColumn();  // 0-based
uint8_t ConsoleTextAttr();
// Empties the text screen and puts the cursor home (a text mode being set).
void ClearConsole();
// The text screen as a run starts: empty, the cursor home, light grey on black (a fresh run in
// the same process, in tests).
void ResetConsole();

}  // namespace platform
