#include "platform/services/runtime.h"

#include <cstdio>
#include <string_view>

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

void RunError(int code, platform::SourcePlace where) {
  // The place of failure: a segment for the source file, the line as the offset.
  std::string_view file = where.file;
  auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  unsigned segment = 0;
  for (char ch : file) segment = (segment * 31 + static_cast<unsigned char>(ch)) & 0xFFFF;
  std::string report = RuntimeErrorReport(code, segment, where.line);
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
