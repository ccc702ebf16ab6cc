/*
 * Turns key script text into values, giving none for text that does not fit; keystrokes come from
 * the PC key table.
 */
#include "platform/services/key_names.h"

#include <charconv>
#include <string_view>

namespace platform {

std::optional<int> NumberWithin(const std::string& text, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit, so the end check refuses "12x"; a number too big for int
  // sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return {};
  return value;
}

std::optional<Keystroke> NamedKey(const std::string& name) {
  struct Modifier {
    std::string_view prefix;
    std::optional<Keystroke> PcKey::*stroke;
  };
  static constexpr Modifier modifiers[] = {
      {"Shift+", &PcKey::shift}, {"Ctrl+", &PcKey::ctrl}, {"Alt+", &PcKey::alt}};
  const std::string_view whole = name;
  for (const Modifier& m : modifiers) {
    if (!whole.starts_with(m.prefix)) continue;
    // Only one prefix is taken off: "Ctrl+Shift+F5" looks up "Shift+F5", which no key is called,
    // and gives none.
    const PcKey* key = FindPcKey(whole.substr(m.prefix.size()));
    return key != nullptr ? key->*m.stroke : std::nullopt;
  }
  const PcKey* key = FindPcKey(whole);
  return key != nullptr ? key->plain : std::nullopt;
}

}  // namespace platform
