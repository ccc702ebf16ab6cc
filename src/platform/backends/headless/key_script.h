// The headless machine's keystroke script: tokens separated by blanks.
//   a A = 1     one printable character: that key
//   <Name>      a named key (<Esc>, <F3>, <Shift+F5>, <Alt+X>, <Ctrl+Break>, ...), or <Shot>
//   +N          N milliseconds of program time pass before the next token takes effect
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/services/key_names.h"

namespace platform {

struct ScriptToken {
  enum Kind { Key, Shot, Break } kind = Key;
  Keystroke key{};
  bool timed = false;   // happens at the previous token's time plus delay
  uint64_t delay = 0;   // otherwise: typed when the program blocks for a key with none pending
};

// Parses a script; on a bad token returns false with a message.
bool ParseKeyScript(const std::string& script, std::vector<ScriptToken>& tokens, std::string& error);

}  // namespace platform
