// The console's text screen: cursor, line ends, colours and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/recording_machine.h"

namespace {

// The row counts from 0. Trailing blanks are cut, so a row of spaces compares equal to an empty
// string.
std::string RowText(int row) {
  std::string text;
  for (int col = 0; col < platform::ConsoleColumns; ++col) text += static_cast<char>(platform::ConsoleAt(row, col).ch);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = &StartRecordingMachine();
    RestoreCrtMode();
  }
  RecordingMachine* machine = nullptr;
};

TEST_F(Console, LinesGoDownTheScreenInTheirColours) {
  for (int i = 0; i < 8; ++i) WriteLn();
  TextColor(15);
  WriteLn("You have version 1.0");
  TextColor(2);
  Write("abc");
  EXPECT_EQ(RowText(8), "You have version 1.0");
  EXPECT_EQ(platform::ConsoleAt(8, 0).attr, 0x0F);
  EXPECT_EQ(platform::ConsoleAt(9, 0).attr, 0x02);
  EXPECT_EQ(platform::ConsoleCursorRow(), 9);
  EXPECT_EQ(platform::ConsoleCursorColumn(), 3);
  EXPECT_EQ(machine->console.back(), "abc");
  // Records 0 to 7 come from the eight empty lines, so the version text is record 8.
  EXPECT_EQ(machine->console[7], "") << "a line end is a record of its own";
}

TEST_F(Console, HighVideoBrightensTheColour) {
  TextColor(7);
  HighVideo();
  // The bright bit is added to the colour: 7 + 8 = 15. The next TextColor drops it again, giving 1
  // and not 9.
  EXPECT_EQ(platform::ConsoleTextAttr(), 0x0F);
  TextColor(1);
  EXPECT_EQ(platform::ConsoleTextAttr(), 0x01) << "TextColor sets the foreground whole";
}

TEST_F(Console, ScrollsAtTheBottom) {
  for (int i = 0; i < 30; ++i) WriteLn("line " + std::to_string(i));
  EXPECT_EQ(RowText(23), "line 29");
  EXPECT_EQ(RowText(0), "line 6");
  EXPECT_EQ(platform::ConsoleCursorRow(), 24);
}

TEST_F(Console, LongTextWrapsAtEightyColumns) {
  // No line end is written here: the last 5 of the 85 characters reach the second row by wrapping
  // alone.
  Write(std::string(85, 'x'));
  EXPECT_EQ(RowText(0), std::string(80, 'x'));
  EXPECT_EQ(RowText(1), std::string(5, 'x'));
}

}  // namespace
