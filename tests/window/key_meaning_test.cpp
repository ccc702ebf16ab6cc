// Keys of the real keyboard as the program receives them.
#include "platform/backends/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

using platform::KeyMeaning;

// What a key of the window going down means to the program.
KeyMeaning Meaning(SDL_Keycode sym, Uint16 mod) { return platform::MeaningOfKeyPress(platform::SdlKeyPress(sym, mod)); }

// A key held with modifiers, and the DOS keystroke it must be.
struct KeyCase {
  SDL_Keycode sym;
  Uint16 mod;
  int ch, scan;
};

void ExpectKeystrokes(std::span<const KeyCase> cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + " mod " + std::to_string(c.mod));
    KeyMeaning m = Meaning(c.sym, c.mod);
    ASSERT_EQ(m.kind, KeyMeaning::Key);
    EXPECT_EQ(m.key.ch, c.ch);
    EXPECT_EQ(m.key.scan, c.scan);
  }
}

TEST(KeyMeaning, KeysBecomeTheirDosKeystrokes) {
  const KeyCase cases[] = {
      {SDLK_RETURN, KMOD_NONE, 13, 28},  {SDLK_KP_ENTER, KMOD_NONE, 13, 28},
      {SDLK_ESCAPE, KMOD_NONE, 27, 1},   {SDLK_BACKSPACE, KMOD_NONE, 8, 14},
      {SDLK_TAB, KMOD_NONE, 9, 15},      {SDLK_a, KMOD_LCTRL, 1, 30},
      {SDLK_z, KMOD_RCTRL, 26, 44},      {SDLK_F1, KMOD_NONE, 0, 59},
      {SDLK_F3, KMOD_NONE, 0, 61},       {SDLK_F10, KMOD_NONE, 0, 68},
      {SDLK_F1, KMOD_LSHIFT, 0, 84},     {SDLK_F10, KMOD_RSHIFT, 0, 93},
      {SDLK_F1, KMOD_LCTRL, 0, 94},      {SDLK_F10, KMOD_LCTRL, 0, 103},
      {SDLK_F1, KMOD_LALT, 0, 104},      {SDLK_F10, KMOD_RALT, 0, 113},
      {SDLK_F12, KMOD_NONE, 0, 134},     {SDLK_HOME, KMOD_NONE, 0, 71},
      {SDLK_UP, KMOD_NONE, 0, 72},       {SDLK_PAGEUP, KMOD_NONE, 0, 73},
      {SDLK_LEFT, KMOD_NONE, 0, 75},     {SDLK_RIGHT, KMOD_NONE, 0, 77},
      {SDLK_END, KMOD_NONE, 0, 79},      {SDLK_DOWN, KMOD_NONE, 0, 80},
      {SDLK_PAGEDOWN, KMOD_NONE, 0, 81}, {SDLK_INSERT, KMOD_NONE, 0, 82},
      {SDLK_DELETE, KMOD_NONE, 0, 83},   {SDLK_KP_3, KMOD_NONE, 0, 81},
      {SDLK_q, KMOD_LALT, 0, 16},        {SDLK_p, KMOD_LALT, 0, 25},
      {SDLK_a, KMOD_LALT, 0, 30},        {SDLK_l, KMOD_LALT, 0, 38},
      {SDLK_z, KMOD_LALT, 0, 44},        {SDLK_m, KMOD_LALT, 0, 50},
      {SDLK_1, KMOD_LALT, 0, 120},       {SDLK_9, KMOD_LALT, 0, 128},
      {SDLK_0, KMOD_LALT, 0, 129},       {SDLK_MINUS, KMOD_LALT, 0, 130},
      {SDLK_EQUALS, KMOD_LALT, 0, 131},
  };
  ExpectKeystrokes(cases);
}

TEST(KeyMeaning, WithSeveralModifiersAltCountsFirstThenCtrlThenShift) {
  // A modifier the key has no keystroke for is passed over: Shift+Home is Home.
  const KeyCase cases[] = {
      {SDLK_a, KMOD_LCTRL | KMOD_LALT, 0, 30},  {SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, 1, 30},
      {SDLK_F1, KMOD_LCTRL | KMOD_LSHIFT, 0, 94}, {SDLK_F1, KMOD_LALT | KMOD_LSHIFT, 0, 104},
      {SDLK_F12, KMOD_LALT | KMOD_LCTRL, 0, 140}, {SDLK_F12, KMOD_LSHIFT, 0, 136},
      {SDLK_HOME, KMOD_LSHIFT, 0, 71},            {SDLK_DELETE, KMOD_LALT, 0, 83},
      {SDLK_RETURN, KMOD_LALT, 13, 28},           {SDLK_ESCAPE, KMOD_LCTRL, 27, 1},
      {SDLK_1, KMOD_LALT | KMOD_LCTRL, 0, 120},   {SDLK_KP_7, KMOD_LCTRL, 0, 71},
  };
  ExpectKeystrokes(cases);
  // Ctrl with a digit and Shift with a letter have no keystroke of their own: they come as text.
  EXPECT_EQ(Meaning(SDLK_1, KMOD_LCTRL).kind, KeyMeaning::None);
  EXPECT_EQ(Meaning(SDLK_MINUS, KMOD_LSHIFT).kind, KeyMeaning::None);
}

TEST(KeyMeaning, PrintableKeysAndModifiersAloneArriveAsTextOrNotAtAll) {
  // Printable keys come as text (layout and Shift respected); the keypad with NumLock too.
  for (SDL_Keycode sym : {SDLK_a, SDLK_EQUALS, SDLK_SPACE, SDLK_1, SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT, SDLK_CAPSLOCK})
    EXPECT_EQ(Meaning(sym, KMOD_NONE).kind, KeyMeaning::None) << SDL_GetKeyName(sym);
  EXPECT_EQ(Meaning(SDLK_a, KMOD_LSHIFT).kind, KeyMeaning::None);
  EXPECT_EQ(Meaning(SDLK_KP_3, KMOD_NUM).kind, KeyMeaning::None);
}

TEST(KeyMeaning, F11IsTheWindowsAndCtrlPauseIsTheBreak) {
  for (Uint16 mod : {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT})
    EXPECT_EQ(Meaning(SDLK_F11, mod).kind, KeyMeaning::FullScreen);
  EXPECT_EQ(Meaning(SDLK_PAUSE, KMOD_LCTRL).kind, KeyMeaning::Break);
  EXPECT_EQ(Meaning(SDLK_PAUSE, KMOD_RCTRL).kind, KeyMeaning::Break);
  EXPECT_EQ(Meaning(SDLK_PAUSE, KMOD_NONE).kind, KeyMeaning::None);
}

// Every key of the keyboard that means something: letters, digits, function and editing keys.
std::vector<SDL_Keycode> AllKeys() {
  std::vector<SDL_Keycode> keys;
  for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) keys.push_back(k);
  for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k) keys.push_back(k);
  for (SDL_Keycode k = SDLK_F1; k <= SDLK_F12; ++k) keys.push_back(k);
  for (SDL_Keycode k : {SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_TAB, SDLK_SPACE, SDLK_MINUS, SDLK_EQUALS,
                        SDLK_PAUSE, SDLK_HOME, SDLK_END, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_PAGEUP,
                        SDLK_PAGEDOWN, SDLK_INSERT, SDLK_DELETE, SDLK_KP_ENTER, SDLK_KP_3})
    keys.push_back(k);
  return keys;
}

TEST(KeyMeaning, OnlyCtrlAltShiftQIsTheParentsKeyAndItIsAltQToTheProgramOtherwise) {
  for (int mod : {KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT, KMOD_RCTRL | KMOD_RALT | KMOD_RSHIFT,
                  KMOD_LCTRL | KMOD_RALT | KMOD_LSHIFT | KMOD_NUM}) {
    KeyMeaning m = Meaning(SDLK_q, static_cast<Uint16>(mod));
    ASSERT_EQ(m.kind, KeyMeaning::ParentExit) << mod;
    EXPECT_EQ(m.key.ch, 0);
    EXPECT_EQ(m.key.scan, 16);
  }
  // A child mashing keys holds at most two modifiers at once: no key is the parent's then,
  // and with all three only Q is.
  const Uint16 modifiers[] = {KMOD_NONE, KMOD_LCTRL, KMOD_LALT, KMOD_LSHIFT, KMOD_LGUI};
  for (SDL_Keycode sym : AllKeys()) {
    for (Uint16 a : modifiers)
      for (Uint16 b : modifiers)
        EXPECT_NE(Meaning(sym, static_cast<Uint16>(a | b)).kind, KeyMeaning::ParentExit)
            << SDL_GetKeyName(sym) << " mod " << (a | b);
    if (sym != SDLK_q) {
      EXPECT_NE(Meaning(sym, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT).kind, KeyMeaning::ParentExit)
          << SDL_GetKeyName(sym);
    }
  }
}

TEST(KeyMeaning, EveryKeyWithTwoModifiersTypesWhatItTypesWithOneOfThem) {
  // (So the random runs' keys with one modifier stand for every key with two.) Ctrl with
  // Pause is the break whatever else is held, and the random runs type that too.
  const std::pair<Uint16, Uint16> pairs[] = {
      {KMOD_LALT | KMOD_LCTRL, KMOD_LALT}, {KMOD_LALT | KMOD_LSHIFT, KMOD_LALT}, {KMOD_LCTRL | KMOD_LSHIFT, KMOD_LCTRL}};
  for (SDL_Keycode sym : AllKeys()) {
    if (sym == SDLK_PAUSE) continue;
    for (auto [both, first] : pairs) {
      SCOPED_TRACE(std::string(SDL_GetKeyName(sym)) + " mod " + std::to_string(both));
      KeyMeaning two = Meaning(sym, both), one = Meaning(sym, first);
      EXPECT_EQ(two.kind, one.kind);
      EXPECT_EQ(two.key.ch, one.key.ch);
      EXPECT_EQ(two.key.scan, one.key.scan);
    }
  }
}

TEST(KeyMeaning, TypedTextIsOneKeystrokeACharacterOfPrintableAscii) {
  std::vector<platform::Keystroke> keys;
  platform::ForEachTypedKeystroke("aQ= ~\xC3\xA9", [&](platform::Keystroke k) { keys.push_back(k); });
  ASSERT_EQ(keys.size(), 5u);  // the two bytes of an e with an accent are no PC keystroke
  EXPECT_EQ(keys[0].ch, 'a');
  EXPECT_EQ(keys[0].scan, 30);
  EXPECT_EQ(keys[1].ch, 'Q');
  EXPECT_EQ(keys[1].scan, 16);
  EXPECT_EQ(keys[2].ch, '=');
  EXPECT_EQ(keys[2].scan, 13);
  EXPECT_EQ(keys[3].ch, ' ');
  EXPECT_EQ(keys[3].scan, 57);
  EXPECT_EQ(keys[4].ch, '~');
}

}  // namespace
