#include "platform/services/key_names.h"

#include <cctype>
#include <charconv>

namespace platform {
std::optional<int> NumberWithin(const std::string& text, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return {};
  return value;
}

namespace {

Keystroke Extended(int scan) { return {0, static_cast<uint8_t>(scan)}; }

}  // namespace

uint8_t ScanOfCharacter(char ch) {
  static const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
  static const uint8_t firsts[] = {2, 16, 30, 44};
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i] != '\0'; ++i)
      if (rows[r][i] == lower) return static_cast<uint8_t>(firsts[r] + i);
  if (ch == ' ') return 57;
  return 0;
}

std::optional<Keystroke> NamedKey(const std::string& name) {
  struct Plain {
    const char* name;
    Keystroke key;
  };
  static const Plain plain[] = {
      {"Esc", {27, 1}},     {"Enter", {13, 28}}, {"Space", {32, 57}},  {"Tab", {9, 15}},
      {"Backspace", {8, 14}}, {"Home", {0, 71}},   {"Up", {0, 72}},      {"PgUp", {0, 73}},
      {"Left", {0, 75}},    {"Right", {0, 77}},  {"End", {0, 79}},     {"Down", {0, 80}},
      {"PgDn", {0, 81}},    {"Ins", {0, 82}},    {"Del", {0, 83}},
  };
  for (const Plain& p : plain)
    if (name == p.name) return p.key;

  // Function keys: F1-F10 59-68 and F11, F12 133, 134, with Shift, Ctrl and Alt.
  struct Modifier {
    const char* prefix;
    int first;    // F1-F10
    int eleven;   // F11 (F12 is one more)
  };
  static const Modifier modifiers[] = {{"", 59, 133}, {"Shift+", 84, 135}, {"Ctrl+", 94, 137}, {"Alt+", 104, 139}};
  for (const Modifier& m : modifiers) {
    std::string prefix = std::string(m.prefix) + "F";
    if (name.rfind(prefix, 0) != 0) continue;
    if (auto n = NumberWithin(name.substr(prefix.size()), 1, 12))
      return Extended(*n <= 10 ? m.first + *n - 1 : m.eleven + *n - 11);
  }

  if (name.rfind("Alt+", 0) == 0 && name.size() == 5) {
    char ch = name[4];
    if (std::isalpha(static_cast<unsigned char>(ch))) return Extended(ScanOfCharacter(ch));
    if (ch >= '1' && ch <= '9') return Extended(120 + ch - '1');
    if (ch == '0') return Extended(129);
    if (ch == '-') return Extended(130);
    if (ch == '=') return Extended(131);
  }
  if (name.rfind("Ctrl+", 0) == 0 && name.size() == 6 && std::isalpha(static_cast<unsigned char>(name[5]))) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
    return Keystroke{static_cast<uint8_t>(upper - 'A' + 1), ScanOfCharacter(upper)};
  }
  return {};
}

}  // namespace platform
