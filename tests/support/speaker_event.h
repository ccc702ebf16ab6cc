// What the speaker did, as the tests compare it: in-process from the machine, or from a trace.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// At a moment the speaker began sounding a pitch, or fell silent.
struct SpeakerEvent {
  uint64_t ms;  // when, in milliseconds from whatever start the test counts from
  unsigned hz;  // the pitch sounding from then on; 0: silent
  bool operator==(const SpeakerEvent&) const = default;
};

// "600 sound 392" or "750 nosound", as the trace writes them.
std::string Describe(const SpeakerEvent& event);
// Events one a line, for failure messages.
std::string Describe(const std::vector<SpeakerEvent>& events);
inline void PrintTo(const SpeakerEvent& event, std::ostream* out) { *out << Describe(event); }
