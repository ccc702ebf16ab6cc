/*
 * Keeps a text screen in memory and sends the same text to standard output and the machine. Write
 * and WriteLn change the cells first, then flush the output, then report to the machine, stamped
 * with program time as it stands, without catching up.
 */
#include "platform/services/console.h"

#include <array>
#include <cstdio>

#include "platform/machine.h"
#include "platform/services/clock.h"
#include "platform/services/keyboard.h"

namespace platform {
namespace {

constexpr uint8_t DefaultAttr = 0x07;  // light grey on black

struct Console {
  std::array<std::array<ConsoleCell, ConsoleColumns>, ConsoleRows> cells;
  int row = 0;
  int column = 0;
  uint8_t attr = DefaultAttr;
  Console() { Clear(); }
  // Leaves attr alone, so a colour set earlier still applies to text written after a clear;
  // ResetConsole restores it too.
  void Clear() {
    for (auto& line : cells) line.fill({' ', DefaultAttr});
    row = column = 0;
  }
  void NewLine() {
    column = 0;
    if (++row < ConsoleRows) return;
    row = ConsoleRows - 1;
    // Copies from the top down, so each row is read before it is overwritten.
    for (int r = 1; r < ConsoleRows; ++r) cells[r - 1] = cells[r];
    cells[ConsoleRows - 1].fill({' ', attr});
  }
  void Put(char ch) {
    cells[row][column] = {static_cast<uint8_t>(ch), attr};
    // Wraps at once, so the column stays within 0 to 79: a line of exactly 80 characters followed
    // by WriteLn leaves an empty row.
    if (++column == ConsoleColumns) NewLine();
  }
};

Console& TheConsole() {
  static Console console;
  return console;
}

}  // namespace

const ConsoleCell& ConsoleAt(int row, int column) { return TheConsole().cells[row][column]; }
int ConsoleCursorRow() { return TheConsole().row; }
int ConsoleCursorColumn() { return TheConsole().column; }
uint8_t ConsoleTextAttr() { return TheConsole().attr; }
void ClearConsole() { TheConsole().Clear(); }
void ResetConsole() {
  TheConsole().attr = DefaultAttr;
  TheConsole().Clear();
}

}  // namespace platform

void TextColor(int color) {
  uint8_t& attr = platform::TheConsole().attr;
  // Keeps the background and replaces the foreground: 0x17 with colour 12 becomes 0x1C.
  attr = static_cast<uint8_t>((attr & 0x70) | (color & 0x0F));
}

void HighVideo() { platform::TheConsole().attr |= 0x08; }

// Console text goes to the text screen and, as a DOS program's console output does, to
// standard output.
void Write(std::string_view text) {
  platform::CheckBreak();
  for (char ch : text) platform::TheConsole().Put(ch);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  platform::TheMachine().ConsoleWrote(platform::ProgramTimeMs(), text, false);
  platform::TheMachine().ScreenChanged(platform::ProgramTimeMs());
}

void WriteLn(std::string_view text) {
  // An empty line reports only its line end, with no empty text before it.
  if (!text.empty()) Write(text);
  platform::CheckBreak();
  platform::TheConsole().NewLine();
  std::fputs("\r\n", stdout);
  std::fflush(stdout);
  platform::TheMachine().ConsoleWrote(platform::ProgramTimeMs(), {}, true);
  platform::TheMachine().ScreenChanged(platform::ProgramTimeMs());
}
