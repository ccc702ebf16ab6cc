// Keys of the browser's keyboard as the program receives them.
#include "platform/backends/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::KeyMeaning;
using platform::KeyModifiers;

// What a key of the page going down means to the program.
KeyMeaning Meaning(std::string_view code, std::string_view key, KeyModifiers held) {
  // Both steps run here, so a wrong answer may come from either: DomKeyPress reads the page's two
  // names and the modifiers, and MeaningOfKeyPress decides from what it returns.
  return platform::MeaningOfKeyPress(platform::DomKeyPress(code, key, held));
}

constexpr KeyModifiers None{};
// Flags not named stay false, so each of these holds exactly one modifier; combinations are
// spelled out where they are needed.
constexpr KeyModifiers Shift{.shift = true};
constexpr KeyModifiers Ctrl{.ctrl = true};
constexpr KeyModifiers Alt{.alt = true};

TEST(DomKeys, KeysBecomeTheirDosKeystrokes) {
  struct Case {
    const char* code;
    const char* key;
    KeyModifiers mods;
    // A ch of 0 means the key has no character and scan alone tells it apart: F1 is 0, 59 plain,
    // 0, 84 with Shift and 0, 104 with Alt. Ctrl with a letter gives the letter's number in the
    // alphabet and keeps its scan code, so Ctrl+Z is 26, 44.
    int ch, scan;
  };
  const Case cases[] = {
      // Typed characters as the layout and Shift give them, with the US keyboard's scan code.
      {"KeyA", "a", None, 'a', 30},         {"KeyA", "A", Shift, 'A', 30},
      {"Equal", "=", None, '=', 13},        {"Digit1", "1", None, '1', 2},
      {"Space", " ", None, ' ', 57},        {"KeyQ", "q", None, 'q', 16},
      {"Numpad3", "3", None, '3', 4},       {"NumpadDecimal", ".", None, '.', 52},
      // Named keys.
      {"Enter", "Enter", None, 13, 28},     {"NumpadEnter", "Enter", None, 13, 28},
      {"Escape", "Escape", None, 27, 1},    {"Backspace", "Backspace", None, 8, 14},
      {"Tab", "Tab", None, 9, 15},          {"KeyA", "a", Ctrl, 1, 30},
      {"KeyZ", "z", Ctrl, 26, 44},          {"F1", "F1", None, 0, 59},
      {"F3", "F3", None, 0, 61},            {"F10", "F10", None, 0, 68},
      {"F1", "F1", Shift, 0, 84},           {"F10", "F10", Ctrl, 0, 103},
      {"F1", "F1", Alt, 0, 104},            {"F12", "F12", None, 0, 134},
      {"Home", "Home", None, 0, 71},        {"ArrowUp", "ArrowUp", None, 0, 72},
      {"PageUp", "PageUp", None, 0, 73},    {"ArrowLeft", "ArrowLeft", None, 0, 75},
      {"ArrowRight", "ArrowRight", None, 0, 77}, {"End", "End", None, 0, 79},
      {"ArrowDown", "ArrowDown", None, 0, 80},   {"PageDown", "PageDown", None, 0, 81},
      {"Insert", "Insert", None, 0, 82},    {"Delete", "Delete", None, 0, 83},
      // The keypad with NumLock off names its keys instead of typing digits.
      {"Numpad3", "PageDown", None, 0, 81}, {"Numpad7", "Home", None, 0, 71},
      // Alt and Ctrl by the key's place, whatever the layout types there.
      {"KeyQ", "a", Alt, 0, 16},            {"KeyM", "m", Alt, 0, 50},
      {"Digit1", "1", Alt, 0, 120},         {"Digit0", "0", Alt, 0, 129},
      {"Minus", "-", Alt, 0, 130},          {"Equal", "=", Alt, 0, 131},
      {"KeyX", "x", Alt, 0, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " \"" + c.key + "\"");
    const KeyMeaning m = Meaning(c.code, c.key, c.mods);
    // The kind comes first because ch and scan are the expected keystroke only for a Key. A wrong
    // kind ends the whole test, leaving the later rows unchecked.
    ASSERT_EQ(m.kind, KeyMeaning::Key);
    EXPECT_EQ(m.key.ch, c.ch);
    EXPECT_EQ(m.key.scan, c.scan);
  }
}

// A known place is not enough without Alt or Ctrl: KeyE typing "é" means nothing here, though KeyE
// has a place on the US keyboard. Nor is Ctrl enough to make a keystroke of any key, as Ctrl with
// the comma shows.
TEST(DomKeys, ModifiersAndKeysThePcHasNotAreLeftToThePage) {
  struct Case {
    const char* code;
    const char* key;
    KeyModifiers mods;
  };
  const Case cases[] = {
      {"ShiftLeft", "Shift", Shift}, {"ControlLeft", "Control", Ctrl}, {"AltLeft", "Alt", Alt},
      {"CapsLock", "CapsLock", None}, {"MetaLeft", "Meta", None},      {"KeyE", "é", None},
      {"Comma", ",", Ctrl},          {"F13", "F13", None},             {"", "Unidentified", None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Meaning(c.code, c.key, c.mods).kind, KeyMeaning::None) << c.code << " " << c.key;
}

TEST(DomKeys, F11IsThePagesCtrlPauseIsTheBreakAndCtrlAltShiftQIsTheParentsWayOut) {
  const KeyMeaning parent = Meaning("KeyQ", "Q", KeyModifiers{.shift = true, .ctrl = true, .alt = true});
  EXPECT_EQ(parent.kind, KeyMeaning::ParentExit);
  EXPECT_EQ(parent.key.ch, 0);  // else typed as Alt+Q
  EXPECT_EQ(parent.key.scan, 16);
  // Without Shift the same key is an ordinary keystroke, so the way out needs all three modifiers
  // held.
  EXPECT_EQ(Meaning("KeyQ", "q", KeyModifiers{.ctrl = true, .alt = true}).kind, KeyMeaning::Key);
  // F11 keeps its meaning whichever single modifier is held, unlike F1 and F10, whose scan codes
  // change.
  for (KeyModifiers mods : {None, Shift, Ctrl, Alt})
    EXPECT_EQ(Meaning("F11", "F11", mods).kind, KeyMeaning::FullScreen);
  // With Ctrl held the browser calls this key "Cancel", while its code stays "Pause"; alone, it
  // means nothing to the program.
  EXPECT_EQ(Meaning("Pause", "Cancel", Ctrl).kind, KeyMeaning::Break);
  EXPECT_EQ(Meaning("Pause", "Pause", None).kind, KeyMeaning::None);
}

}  // namespace
