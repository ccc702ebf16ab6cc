// The events of a run's trace as every machine that keeps one writes them (after the time):
// the headless machine's trace file and the page's trace for its tests read alike.
#pragma once

#include <string>
#include <string_view>

#include "platform/input.h"
#include "platform/surface/screen.h"

namespace platform {

// "key C" for a keystroke that joined the queue, "key 0 S" for an extended one.
std::string KeyTraceLine(Keystroke key);
// "sound HZ" for the speaker sounding a pitch, "nosound" for silence (0).
std::string SpeakerTraceLine(unsigned frequencyHz);
// "mode text" or "mode graphics".
std::string DisplayTraceLine(DisplayMode mode);
// "console \"TEXT\"" for text written to the console; "console \"\"" for a line end.
std::string ConsoleTraceLine(std::string_view text, bool lineEnd);
// "exit STATUS".
std::string ExitTraceLine(int status);

}  // namespace platform
