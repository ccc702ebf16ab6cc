#include "platform/backends/web/dom_keys.h"

namespace platform {
namespace {

struct DomKey {
  std::string_view code;
  const PcKey& key;
};

// Keys of their own whatever the state of NumLock.
const DomKey NamedKeys[] = {
    {"Escape", PcKeyNamed("Esc")},      {"Enter", PcKeyNamed("Enter")},     {"NumpadEnter", PcKeyNamed("Enter")},
    {"Backspace", PcKeyNamed("Backspace")}, {"Tab", PcKeyNamed("Tab")},
    {"Home", PcKeyNamed("Home")},       {"ArrowUp", PcKeyNamed("Up")},      {"PageUp", PcKeyNamed("PgUp")},
    {"ArrowLeft", PcKeyNamed("Left")},  {"ArrowRight", PcKeyNamed("Right")}, {"End", PcKeyNamed("End")},
    {"ArrowDown", PcKeyNamed("Down")},  {"PageDown", PcKeyNamed("PgDn")},   {"Insert", PcKeyNamed("Ins")},
    {"Delete", PcKeyNamed("Del")},      {"Minus", PcKeyNamed("-")},         {"Equal", PcKeyNamed("=")},
};

// The keypad's digits and point when NumLock is off (their `key` then names the key instead of
// typing a digit).
const DomKey KeypadKeys[] = {
    {"Numpad7", PcKeyNamed("Home")}, {"Numpad8", PcKeyNamed("Up")},    {"Numpad9", PcKeyNamed("PgUp")},
    {"Numpad4", PcKeyNamed("Left")}, {"Numpad6", PcKeyNamed("Right")}, {"Numpad1", PcKeyNamed("End")},
    {"Numpad2", PcKeyNamed("Down")}, {"Numpad3", PcKeyNamed("PgDn")}, {"Numpad0", PcKeyNamed("Ins")},
    {"NumpadDecimal", PcKeyNamed("Del")},
};

// The character a key types, if it is one printable ASCII character.
bool TypedCharacter(std::string_view key, char& ch) {
  if (key.size() != 1) return false;
  const auto c = static_cast<unsigned char>(key[0]);
  if (c < 32 || c > 126) return false;
  ch = key[0];
  return true;
}

// The PC key at a DOM key's place, if it is one the table knows.
const PcKey* PcKeyOf(std::string_view code, bool keypadTypes) {
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    const int n = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
    if (n >= 1 && n <= 12 && code[1] != '0') return &FunctionKey(n);
    return nullptr;
  }
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return &LetterKey(code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return &DigitRowKey(code[5]);
  for (const DomKey& k : NamedKeys)
    if (k.code == code) return &k.key;
  if (!keypadTypes)
    for (const DomKey& k : KeypadKeys)
      if (k.code == code) return &k.key;
  return nullptr;
}

}  // namespace

KeyPress DomKeyPress(std::string_view code, std::string_view key, KeyModifiers held) {
  char typed = 0;
  const bool typesCharacter = TypedCharacter(key, typed);
  return {.key = PcKeyOf(code, typesCharacter), .pause = code == "Pause", .held = held, .typed = typed};
}

}  // namespace platform
