// The PC keyboard's keys and the keystroke its BIOS reports for each, plain and with Shift,
// Ctrl or Alt held. Every way a key reaches the program finds its entry here: the headless
// key script by name ("Shift+F5"), the window by the key pressed, a browser by the key's code.
// Printable keys without a modifier are not keys of this table's own: they arrive as text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/input.h"

namespace platform {

struct PcKey {
  std::string_view name;  // as a key script writes it: "Esc", "PgDn", "F5", "A", "1", "="
  // The keystroke with each modifier held; none where BIOS reports nothing of its own.
  std::optional<Keystroke> plain{}, shift{}, ctrl{}, alt{};
};

// The modifiers held with a key.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

namespace pc_keys_detail {

constexpr Keystroke Extended(int scan) { return {0, static_cast<uint8_t>(scan)}; }

// The letter and digit rows of a US keyboard and the scan code of each row's first key.
constexpr std::string_view KeyRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
constexpr uint8_t RowFirstScans[] = {2, 16, 30, 44};

constexpr char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

constexpr uint8_t ScanOf(char ch) {
  const char lower = Lower(ch);
  for (std::size_t r = 0; r < std::size(KeyRows); ++r)
    for (std::size_t i = 0; i < KeyRows[r].size(); ++i)
      if (KeyRows[r][i] == lower) return static_cast<uint8_t>(RowFirstScans[r] + i);
  if (ch == ' ') return 57;
  return 0;
}

constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The digit row; Alt with each gives scan codes 120 onwards, in this order.
constexpr std::string_view DigitRow = "1234567890-=";
constexpr std::string_view FunctionKeyNames[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                 "F7", "F8", "F9", "F10", "F11", "F12"};

constexpr std::size_t FirstFunctionKey = 15;
constexpr std::size_t FirstLetter = FirstFunctionKey + 12;
constexpr std::size_t FirstDigit = FirstLetter + 26;
constexpr std::size_t KeyCount = FirstDigit + 12;

constexpr std::array<PcKey, KeyCount> BuildPcKeys() {
  std::array<PcKey, KeyCount> keys{{
      {"Esc", Keystroke{27, 1}},     {"Enter", Keystroke{13, 28}}, {"Space", Keystroke{32, 57}},
      {"Tab", Keystroke{9, 15}},     {"Backspace", Keystroke{8, 14}},
      {"Home", Extended(71)},        {"Up", Extended(72)},         {"PgUp", Extended(73)},
      {"Left", Extended(75)},        {"Right", Extended(77)},      {"End", Extended(79)},
      {"Down", Extended(80)},        {"PgDn", Extended(81)},       {"Ins", Extended(82)},
      {"Del", Extended(83)},
  }};
  // F1-F10 run from 59, 84, 94 and 104 plain, with Shift, Ctrl and Alt; F11 and F12 from 133,
  // 135, 137 and 139.
  for (int n = 1; n <= 12; ++n) {
    auto scan = [n](int first, int eleven) { return Extended(n <= 10 ? first + n - 1 : eleven + n - 11); };
    keys[FirstFunctionKey + n - 1] = {FunctionKeyNames[n - 1], scan(59, 133), scan(84, 135), scan(94, 137),
                                      scan(104, 139)};
  }
  // Ctrl with a letter is its control character; Alt with a letter is its scan code alone.
  for (std::size_t i = 0; i < Letters.size(); ++i) {
    const uint8_t scan = ScanOf(Letters[i]);
    keys[FirstLetter + i] = {Letters.substr(i, 1), {}, {}, Keystroke{static_cast<uint8_t>(i + 1), scan},
                             Extended(scan)};
  }
  for (std::size_t i = 0; i < DigitRow.size(); ++i)
    keys[FirstDigit + i] = {DigitRow.substr(i, 1), {}, {}, {}, Extended(120 + static_cast<int>(i))};
  return keys;
}

}  // namespace pc_keys_detail

// Every key of the table.
inline constexpr std::array<PcKey, pc_keys_detail::KeyCount> PcKeys = pc_keys_detail::BuildPcKeys();

// The entry of a key by its name, resolved while compiling: a name not in the table does not
// compile.
consteval const PcKey& PcKeyNamed(std::string_view name) {
  for (const PcKey& key : PcKeys)
    if (key.name == name) return key;
  throw "no PC key of that name";
}

// F1 ... F12 by number (1 ... 12).
constexpr const PcKey& FunctionKey(int number) { return PcKeys[pc_keys_detail::FirstFunctionKey + number - 1]; }
// A letter key, 'A' ... 'Z'.
constexpr const PcKey& LetterKey(char upper) { return PcKeys[pc_keys_detail::FirstLetter + (upper - 'A')]; }
// A key of the digit row: '1' ... '9', '0', '-', '='.
constexpr const PcKey& DigitRowKey(char ch) {
  return PcKeys[pc_keys_detail::FirstDigit + pc_keys_detail::DigitRow.find(ch)];
}

// The entry of that name, found while running; a one-letter name in either case.
const PcKey* FindPcKey(std::string_view name);

// What the key reports with these modifiers held: Alt's keystroke if Alt is held and the key
// has one, else Ctrl's likewise, else Shift's, else its plain keystroke (none for a printable
// key, which arrives as text).
constexpr std::optional<Keystroke> KeystrokeOf(const PcKey& key, KeyModifiers held) {
  if (held.alt && key.alt) return key.alt;
  if (held.ctrl && key.ctrl) return key.ctrl;
  if (held.shift && key.shift) return key.shift;
  return key.plain;
}

// The scan code of a printable key of a US keyboard (0 for none), to complete a keystroke.
constexpr uint8_t ScanOfCharacter(char ch) { return pc_keys_detail::ScanOf(ch); }

static_assert(FunctionKey(12).name == "F12" && LetterKey('Z').name == "Z" && DigitRowKey('=').name == "=");
static_assert(KeystrokeOf(LetterKey('A'), {.ctrl = true})->ch == 1 && LetterKey('A').alt->scan == 30);

}  // namespace platform
