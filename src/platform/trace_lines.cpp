/*
 * Turns single run events into text, each line built from its arguments alone, with no time and no
 * line break added.
 */
#include "platform/trace_lines.h"

namespace platform {

std::string KeyTraceLine(Keystroke key) {
  std::string line = "key " + std::to_string(key.ch);
  if (key.ch == 0) line += " " + std::to_string(key.scan);
  return line;
}

std::string SpeakerTraceLine(unsigned frequencyHz) {
  return frequencyHz == 0 ? std::string("nosound") : "sound " + std::to_string(frequencyHz);
}

std::string DisplayTraceLine(DisplayMode mode) { return mode == DisplayMode::Text ? "mode text" : "mode graphics"; }

// With lineEnd set, text is ignored, so the result equals that of writing an empty text.
std::string ConsoleTraceLine(std::string_view text, bool lineEnd) {
  return lineEnd ? std::string("console \"\"") : "console \"" + std::string(text) + "\"";
}

std::string ExitTraceLine(int status) { return "exit " + std::to_string(status); }

}  // namespace platform
