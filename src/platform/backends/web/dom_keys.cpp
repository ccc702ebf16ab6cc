#include "platform/backends/web/dom_keys.h"

#include <string>

#include "platform/services/key_names.h"

namespace platform {
namespace {

struct NamedCode {
  std::string_view code;
  std::string_view name;  // as the key table knows it
};

// Keys without a character, by their place; the keypad's own only while NumLock is off (then
// their `key` is a name, not a digit).
constexpr NamedCode ExtendedKeys[] = {
    {"Home", "Home"},         {"ArrowUp", "Up"},       {"PageUp", "PgUp"},     {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},  {"End", "End"},          {"ArrowDown", "Down"},  {"PageDown", "PgDn"},
    {"Insert", "Ins"},        {"Delete", "Del"},       {"Numpad7", "Home"},    {"Numpad8", "Up"},
    {"Numpad9", "PgUp"},      {"Numpad4", "Left"},     {"Numpad6", "Right"},   {"Numpad1", "End"},
    {"Numpad2", "Down"},      {"Numpad3", "PgDn"},     {"Numpad0", "Ins"},     {"NumpadDecimal", "Del"},
    {"Enter", "Enter"},       {"NumpadEnter", "Enter"}, {"Escape", "Esc"},     {"Backspace", "Backspace"},
    {"Tab", "Tab"},
};

DomKeyMeaning Named(const std::string& name) {
  if (auto key = NamedKey(name)) return {DomKeyMeaning::Key, *key};
  return {};
}

// The character a key types, if it is one printable ASCII character.
bool TypedCharacter(std::string_view key, char& ch) {
  if (key.size() != 1) return false;
  const auto c = static_cast<unsigned char>(key[0]);
  if (c < 32 || c > 126) return false;
  ch = key[0];
  return true;
}

}  // namespace

DomKeyMeaning MeaningOfDomKey(std::string_view code, std::string_view key, DomModifiers mods) {
  if (code == "Pause" && mods.ctrl) return {DomKeyMeaning::Break, {}};
  if (code == "F11") return {DomKeyMeaning::ToggleFullScreen, {}};

  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const char* prefix = mods.alt ? "Alt+" : mods.ctrl ? "Ctrl+" : mods.shift ? "Shift+" : "";
    return Named(std::string(prefix) + std::string(code));
  }

  char typed = 0;
  const bool typesCharacter = TypedCharacter(key, typed);
  // Alt and Ctrl with a letter or digit key (by its place on the keyboard, as BIOS reports it).
  if (mods.alt || mods.ctrl) {
    if (code.size() == 4 && code.substr(0, 3) == "Key")
      return Named(std::string(mods.alt ? "Alt+" : "Ctrl+") + code[3]);
    if (mods.alt && code.size() == 6 && code.substr(0, 5) == "Digit") return Named(std::string("Alt+") + code[5]);
    if (mods.alt && code == "Minus") return Named("Alt+-");
    if (mods.alt && code == "Equal") return Named("Alt+=");
  }

  for (const NamedCode& named : ExtendedKeys) {
    if (code != named.code) continue;
    // With NumLock on, the keypad types its digits and point.
    if (code.substr(0, 6) == "Numpad" && typesCharacter) break;
    return Named(std::string(named.name));
  }

  if (typesCharacter && !mods.ctrl && !mods.alt) {
    const auto c = static_cast<uint8_t>(typed);
    return {DomKeyMeaning::Key, Keystroke{c, ScanOfCharacter(typed)}};
  }
  return {};
}

}  // namespace platform
