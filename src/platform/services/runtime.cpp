/*
 * Turns a failure at an error site into a printed report and then one of two exits: a
 * ProgramRestart exception, or the machine's RunErrorEnding followed by Halt. Two flags, set
 * through SetRestartOnError and ProgramIsUp, must both be on for the restart.
 */
#include "platform/services/runtime.h"

#include <cstdio>

#include "platform/machine.h"
#include "platform/services/run_end.h"

namespace platform {
namespace {
bool restartOnError = false;
bool programUp = false;
// What a runtime error means, in a sentence a parent reads.
const char* MeaningOf(int code, ErrorSite site) {
  switch (site) {
    case ErrorSite::FormLine:
    case ErrorSite::FormLineEnd:
    case ErrorSite::FormOpen:
    case ErrorSite::FormPrinted:
    case ErrorSite::FormUnprinted:
      return "The printer could not take the order form.";
    default:
      if (code == FileNotFound || code == PathNotFound) return "A picture file of the program is missing.";
      if (code == DiskReadError) return "A picture file of the program is cut short or damaged.";
      return "A picture file of the program could not be read.";
  }
}

}  // namespace

std::string RuntimeErrorReport(int code, unsigned segment, unsigned offset) {
  char text[64];
  // The masks hold each number to 16 bits, so the line always fits the buffer; code 2 at 0x12:0x5
  // gives "Runtime error 002 at 0012:0005."
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", code & 0xFFFF,
                segment & 0xFFFF, offset & 0xFFFF);
  return text;
}

void RunError(int code, ErrorSite site) {
  const ErrorPlace place = PlaceOf(site);
  std::string report = RuntimeErrorReport(code, place.segment, place.offset);
  std::fwrite(report.data(), 1, report.size(), stdout);
  if (restartOnError && programUp) {
    // Cleared before the throw, so an error before the next ProgramIsUp ends the run instead of
    // restarting again.
    programUp = false;
    std::fflush(stdout);
    throw ProgramRestart{code};
  }
  if (Machine* machine = CurrentMachine()) machine->RunErrorEnding(report, MeaningOf(code, site));
  Halt(code);
}

void SetRestartOnError(bool on) { restartOnError = on; }
void ProgramIsUp() { programUp = true; }

}  // namespace platform

void Halt(int code) { platform::EndTheRun(platform::WayOut::Program, code); }
