/*
 * Turns speaker events into the text that tests compare and print, the list built from single
 * events.
 */
#include "support/speaker_event.h"

std::string Describe(const SpeakerEvent& event) {
  return std::to_string(event.ms) + (event.hz != 0 ? " sound " + std::to_string(event.hz) : " nosound");
}

std::string Describe(const std::vector<SpeakerEvent>& events) {
  std::string text;
  for (const SpeakerEvent& e : events) text += Describe(e) + "\n";
  return text;
}
