#include "platform/services/runtime.h"

#include <cstdio>

#include "platform/services/run_end.h"

namespace platform {
namespace {
bool restartOnError = false;
bool programUp = false;
}  // namespace

std::string RuntimeErrorReport(int code, unsigned segment, unsigned offset) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", code & 0xFFFF,
                segment & 0xFFFF, offset & 0xFFFF);
  return text;
}

void RunError(int code, ErrorSite site) {
  const ErrorPlace place = PlaceOf(site);
  std::string report = RuntimeErrorReport(code, place.segment, place.offset);
  std::fwrite(report.data(), 1, report.size(), stdout);
  if (restartOnError && programUp) {
    programUp = false;
    std::fflush(stdout);
    throw ProgramRestart{code};
  }
  Halt(code);
}

void SetRestartOnError(bool on) { restartOnError = on; }
void ProgramIsUp() { programUp = true; }

}  // namespace platform

void Halt(int code) { platform::EndTheRun(platform::WayOut::Program, code); }
