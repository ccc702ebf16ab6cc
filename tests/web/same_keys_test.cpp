// The page's keys mean to the program what the window's keys mean: the same place on the
// keyboard, with the same modifiers held, is the same keystroke, break, full-screen key or
// parent's way out, through the one decision both take.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/backends/sdl/sdl_keys.h"
#include "platform/backends/web/dom_keys.h"

namespace {

using platform::KeyMeaning;
using platform::KeyModifiers;

// A key of a US keyboard as SDL and the DOM name it, and what the DOM says it types, plain
// and with Shift (a key that types nothing has its own name there). NumLock is SDL's modifier
// and the DOM's `key`.
struct SameKey {
  SDL_Keycode sym;
  bool numLock;
  const char* code;
  const char* plain;
  const char* shifted;
};

const SameKey Keys[] = {
    {SDLK_a, false, "KeyA", "a", "A"},           {SDLK_q, false, "KeyQ", "q", "Q"},
    {SDLK_z, false, "KeyZ", "z", "Z"},           {SDLK_1, false, "Digit1", "1", "!"},
    {SDLK_0, false, "Digit0", "0", ")"},         {SDLK_MINUS, false, "Minus", "-", "_"},
    {SDLK_EQUALS, false, "Equal", "=", "+"},     {SDLK_SPACE, false, "Space", " ", " "},
    {SDLK_COMMA, false, "Comma", ",", "<"},      {SDLK_RETURN, false, "Enter", "Enter", "Enter"},
    {SDLK_KP_ENTER, false, "NumpadEnter", "Enter", "Enter"}, {SDLK_ESCAPE, false, "Escape", "Escape", "Escape"},
    {SDLK_BACKSPACE, false, "Backspace", "Backspace", "Backspace"}, {SDLK_TAB, false, "Tab", "Tab", "Tab"},
    {SDLK_F1, false, "F1", "F1", "F1"},          {SDLK_F10, false, "F10", "F10", "F10"},
    {SDLK_F11, false, "F11", "F11", "F11"},      {SDLK_F12, false, "F12", "F12", "F12"},
    {SDLK_HOME, false, "Home", "Home", "Home"},  {SDLK_UP, false, "ArrowUp", "ArrowUp", "ArrowUp"},
    {SDLK_PAGEDOWN, false, "PageDown", "PageDown", "PageDown"}, {SDLK_DELETE, false, "Delete", "Delete", "Delete"},
    {SDLK_PAUSE, false, "Pause", "Pause", "Pause"}, {SDLK_LSHIFT, false, "ShiftLeft", "Shift", "Shift"},
    {SDLK_KP_3, false, "Numpad3", "PageDown", "PageDown"}, {SDLK_KP_3, true, "Numpad3", "3", "3"},
    {SDLK_KP_PERIOD, false, "NumpadDecimal", "Delete", "Delete"}, {SDLK_KP_PERIOD, true, "NumpadDecimal", ".", "."},
};

Uint16 SdlModifiers(KeyModifiers held, bool numLock) {
  return static_cast<Uint16>((held.shift ? KMOD_LSHIFT : 0) | (held.ctrl ? KMOD_LCTRL : 0) |
                             (held.alt ? KMOD_LALT : 0) | (numLock ? KMOD_NUM : 0));
}

// What the window makes of the key: its meaning, or for a key that means nothing of its own
// the text SDL sends after it (none with Ctrl or Alt held), typed as keystrokes.
KeyMeaning InTheWindow(const SameKey& k, KeyModifiers held) {
  const KeyMeaning meaning = platform::MeaningOfKeyPress(platform::SdlKeyPress(k.sym, SdlModifiers(held, k.numLock)));
  if (meaning.kind != KeyMeaning::None || held.ctrl || held.alt) return meaning;
  const std::string_view text = held.shift ? k.shifted : k.plain;
  std::optional<platform::Keystroke> typed;
  if (text.size() == 1) platform::ForEachTypedKeystroke(text, [&](platform::Keystroke key) { typed = key; });
  return typed ? KeyMeaning{KeyMeaning::Key, *typed} : meaning;
}

KeyMeaning OnThePage(const SameKey& k, KeyModifiers held) {
  return platform::MeaningOfKeyPress(platform::DomKeyPress(k.code, held.shift ? k.shifted : k.plain, held));
}

std::string Describe(const KeyMeaning& m) {
  return std::to_string(m.kind) + " (" + std::to_string(m.key.ch) + ", " + std::to_string(m.key.scan) + ")";
}

TEST(SameKeys, EveryKeyWithEveryModifierMeansTheSameInTheWindowAndOnThePage) {
  for (const SameKey& k : Keys)
    for (int mask = 0; mask < 8; ++mask) {
      const KeyModifiers held{.shift = (mask & 1) != 0, .ctrl = (mask & 2) != 0, .alt = (mask & 4) != 0};
      SCOPED_TRACE(std::string(k.code) + (k.numLock ? " NumLock" : "") + (held.shift ? " Shift" : "") +
                   (held.ctrl ? " Ctrl" : "") + (held.alt ? " Alt" : ""));
      EXPECT_EQ(Describe(OnThePage(k, held)), Describe(InTheWindow(k, held)));
    }
}

TEST(SameKeys, TheKeysOfTheirOwnAndWhatTheyMean) {
  // A key of the table above, the modifiers held, and what it means in the window and on the page.
  auto key = [](std::string_view code, bool numLock = false) -> const SameKey& {
    for (const SameKey& k : Keys)
      if (k.code == code && k.numLock == numLock) return k;
    throw std::invalid_argument(std::string(code) + ": no such key in the table");
  };
  constexpr KeyModifiers Plain{}, WithShift{.shift = true}, WithCtrl{.ctrl = true}, WithAlt{.alt = true};
  constexpr KeyModifiers CtrlAltShift{.shift = true, .ctrl = true, .alt = true};
  struct Case {
    const SameKey& key;
    KeyModifiers held;
    KeyMeaning::Kind kind;
    int ch, scan;
  };
  const Case cases[] = {
      {key("F11"), Plain, KeyMeaning::FullScreen, 0, 0},      {key("F11"), CtrlAltShift, KeyMeaning::FullScreen, 0, 0},
      {key("Pause"), WithCtrl, KeyMeaning::Break, 0, 0},         {key("Pause"), CtrlAltShift, KeyMeaning::Break, 0, 0},
      {key("Pause"), Plain, KeyMeaning::None, 0, 0},          {key("Pause"), WithAlt, KeyMeaning::None, 0, 0},
      {key("KeyQ"), CtrlAltShift, KeyMeaning::ParentExit, 0, 16},
      {key("KeyQ"), {.ctrl = true, .alt = true}, KeyMeaning::Key, 0, 16},
      {key("KeyQ"), WithCtrl, KeyMeaning::Key, 17, 16},          {key("KeyQ"), WithShift, KeyMeaning::Key, 'Q', 16},
      {key("KeyA"), CtrlAltShift, KeyMeaning::Key, 0, 30},   {key("Minus"), Plain, KeyMeaning::Key, '-', 12},
      {key("Digit1"), WithCtrl, KeyMeaning::None, 0, 0},         {key("F1"), WithAlt, KeyMeaning::Key, 0, 104},
      {key("Numpad3"), Plain, KeyMeaning::Key, 0, 81},        {key("Numpad3", true), Plain, KeyMeaning::Key, '3', 4},
      {key("ShiftLeft"), WithShift, KeyMeaning::None, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.code) + (c.key.numLock ? " NumLock" : "") + " shift " +
                 std::to_string(c.held.shift) + " ctrl " + std::to_string(c.held.ctrl) + " alt " +
                 std::to_string(c.held.alt));
    const std::string expected = Describe({c.kind, {static_cast<uint8_t>(c.ch), static_cast<uint8_t>(c.scan)}});
    EXPECT_EQ(Describe(InTheWindow(c.key, c.held)), expected) << "in the window";
    EXPECT_EQ(Describe(OnThePage(c.key, c.held)), expected) << "on the page";
  }
}

}  // namespace
