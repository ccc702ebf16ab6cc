/*
 * Reads the script one blank-separated word at a time and appends a token for each key, shot,
 * break, parent's key or tap. A delay word makes no token: it adds to a pending delay, which the
 * next token takes and which then starts again from zero. The first bad word ends the parse with a
 * message quoting it, and the tokens before it stay in the caller's vector.
 */
#include "platform/backends/headless/key_script.h"

#include <cctype>
#include <sstream>

namespace platform {
bool ParseKeyScript(const std::string& script, std::vector<ScriptToken>& tokens, std::string& error) {
  std::istringstream in(script);
  std::string word;
  bool timed = false;
  uint64_t delay = 0;
  while (in >> word) {
    // A tap's point follows its name after a blank: "<Tap 212,50>".
    if (word == "<Tap") {
      std::string point;
      in >> point;
      // If the script ends right after "<Tap", the word now ends in a blank, not '>', and is
      // refused below as a bad token.
      word += " " + point;
    }
    // A lone "+" is too short to be a delay and falls through to the plus key.
    if (word[0] == '+' && word.size() > 1) {
      auto n = NumberWithin(word.substr(1), 0, 1 << 30);
      if (!n) {
        error = "bad delay in the key script: " + word;
        return false;
      }
      // Kept apart from the sum because "+0 a" is timed with delay 0, while a plain "a" is not
      // timed. "+100 +50 a" gives one token with delay 150.
      timed = true;
      delay += static_cast<uint64_t>(*n);
      continue;
    }
    ScriptToken token;
    if (word.size() == 1) {
      unsigned char ch = static_cast<unsigned char>(word[0]);
      if (ch < 33 || ch > 126) {
        error = "bad key in the key script: " + word;
        return false;
      }
      token.key = {ch, ScanOfCharacter(word[0])};
    } else if (word.size() > 2 && word.front() == '<' && word.back() == '>') {
      std::string name = word.substr(1, word.size() - 2);
      if (name == "Shot") {
        token.kind = ScriptToken::Shot;
      } else if (name == "Ctrl+Alt+Shift+Q") {
        token.kind = ScriptToken::ParentExit;
        token.key = *LetterKey('Q').alt;
      } else if (name.rfind("Tap ", 0) == 0) {
        const std::string point = name.substr(4);
        const std::size_t comma = point.find(',');
        auto x = NumberWithin(point.substr(0, comma), 0, 639);
        auto y = comma == std::string::npos ? std::nullopt : NumberWithin(point.substr(comma + 1), 0, 349);
        if (!x || !y) {
          error = "bad tap in the key script (<Tap X,Y> with X 0-639, Y 0-349): " + word;
          return false;
        }
        token.kind = ScriptToken::Tap;
        token.tapX = *x;
        token.tapY = *y;
      } else if (name == "Ctrl+Break") {
        token.kind = ScriptToken::Break;
      } else if (auto key = NamedKey(name)) {
        token.key = *key;
      } else {
        error = "unknown key name in the key script: " + word;
        return false;
      }
    } else {
      error = "bad token in the key script: " + word;
      return false;
    }
    token.timed = timed;
    token.delay = delay;
    timed = false;
    delay = 0;
    tokens.push_back(token);
  }
  return true;  // a delay that nothing follows has nothing to hold back
}

}  // namespace platform
