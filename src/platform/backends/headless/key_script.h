// The headless machine's keystroke script: tokens separated by blanks.
//   a A = 1     one printable character: that key
//   <Name>      a named key (<Esc>, <F3>, <Shift+F5>, <Alt+X>, <Ctrl+Break>, ...), or <Shot>
//   <Ctrl+Alt+Shift+Q>  the parent's key: the way out under the child lock, Alt+Q without it
//   <Tap X,Y>   a tap at page coordinates (0-639, 0-349): the key the screen's tap zones give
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
  enum Kind { Key, Shot, Break, ParentExit, Tap } kind = Key;
  Keystroke key{};      // a Key; for ParentExit, what it types without the child lock
  int tapX = 0, tapY = 0;  // a Tap's point of the page
  bool timed = false;   // happens at the previous token's time plus delay
  uint64_t delay = 0;   // otherwise: typed when the program blocks for a key with none pending
};

// Parses a script; on a bad token returns false with a message.
bool ParseKeyScript(const std::string& script, std::vector<ScriptToken>& tokens, std::string& error);

}  // namespace platform
