#include "platform/backends/headless/headless_machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/backends/headless/png_writer.h"
#include "platform/input.h"
#include "platform/services/files.h"
#include "platform/services/heap.h"
#include "platform/services/open_without_waiting.h"
#include "platform/services/printer.h"
#include "platform/services/run_end.h"
#include "platform/trace_lines.h"

namespace platform {

std::unique_ptr<HeadlessMachine> MakeHeadlessMachine(const HeadlessOptions& options, std::string& error) {
  std::unique_ptr<HeadlessMachine> machine(new HeadlessMachine);
  if (!machine->Start(options, error)) return nullptr;
  return machine;
}

bool HeadlessMachine::Start(const HeadlessOptions& options, std::string& error) {
  if (!ParseKeyScript(options.keys, tokens_, error)) return false;
  hasDisplay_ = options.hasDisplay;
  traceResources_ = options.traceResources;
  shotsDir_ = options.shotsDir;
  if (!shotsDir_.empty()) {
    // A folder that is missing is made; one that cannot be made or written to is refused now,
    // not found out shot by shot.
    std::error_code made;
    if (std::filesystem::exists(shotsDir_, made) && !std::filesystem::is_directory(shotsDir_, made)) {
      error = shotsDir_ + ": not a folder for shots";
      return false;
    }
    std::filesystem::create_directories(shotsDir_, made);
    if (made) {
      error = shotsDir_ + ": cannot make the shots folder: " + made.message();
      return false;
    }
    if (access(shotsDir_.c_str(), W_OK | X_OK) != 0) {
      error = shotsDir_ + ": cannot write shots there: " + std::strerror(errno);
      return false;
    }
  }
  tracePath_ = options.tracePath;
  if (!tracePath_.empty()) {
    // Opened without waiting: a FIFO that no one reads is refused rather than waited on.
    int fd = OpenWithoutWaiting(tracePath_, O_WRONLY | O_CREAT | O_TRUNC, OtherThanAFile::Waited);
    if (fd < 0 || (trace_ = fdopen(fd, "w")) == nullptr) {
      error = tracePath_ + ": " + (errno == ENXIO ? "a FIFO that no one reads" : std::strerror(errno));
      if (fd >= 0) close(fd);
      return false;
    }
  }
  return true;
}

HeadlessMachine::~HeadlessMachine() {
  std::lock_guard lock(traceMutex_);
  CloseTraceLocked();
}

void HeadlessMachine::Trace(uint64_t t, const std::string& line) {
  std::lock_guard lock(traceMutex_);
  TraceLocked(t, line);
}

void HeadlessMachine::TraceLocked(uint64_t t, const std::string& line) {
  if (trace_ == nullptr) return;
  if (std::fprintf(trace_, "%llu %s\n", static_cast<unsigned long long>(t), line.c_str()) < 0 ||
      std::fflush(trace_) != 0)
    TraceFailed();
}

void HeadlessMachine::CloseTraceLocked() {
  if (trace_ == nullptr) return;
  std::FILE* trace = trace_;
  trace_ = nullptr;
  if (std::fclose(trace) != 0) TraceFailed();
}

void HeadlessMachine::TraceFailed() {
  int err = errno;
  if (trace_ != nullptr) std::fclose(trace_);
  trace_ = nullptr;
  std::fflush(stdout);
  std::fprintf(stderr, "abc-corner: the trace cannot be written, the run ends: %s: %s\n", tracePath_.c_str(),
               std::strerror(err));
  EndTheRun(WayOut::MachineFailed, 2);
}

void HeadlessMachine::Shot(const std::string& name) {
  if (shotsDir_.empty()) return;
  std::vector<uint32_t> pixels(ScreenWidth * ScreenHeight);
  RenderScreen(pixels.data());
  std::string error;
  if (!WritePng(shotsDir_ + "/" + name, pixels.data(), ScreenWidth, ScreenHeight, error)) {
    // As with the trace, a run whose shots are missing would pass for one that showed nothing.
    std::fflush(stdout);
    std::fprintf(stderr, "abc-corner: a shot cannot be written, the run ends: %s\n", error.c_str());
    EndTheRun(WayOut::MachineFailed, 2);
  }
  Trace(clock_, "shot " + name);
}

void HeadlessMachine::NumberedShot() {
  if (shotsDir_.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "%04d.png", ++shots_);
  Shot(name);
}

bool HeadlessMachine::TakeToken(uint64_t at) {
  const ScriptToken& token = tokens_[next_++];
  lastTokenTime_ = at;
  if (at > clock_) clock_ = at;
  switch (token.kind) {
    case ScriptToken::Shot:
      NumberedShot();
      return false;
    case ScriptToken::Break:
      // Under the child lock the break key does nothing, and the program goes on waiting.
      return PostBreakKey();
    case ScriptToken::ParentExit:
      if (!PostParentExit()) PostAndTrace(token.key);
      return true;
    case ScriptToken::Tap:
      // A tap where the screen offers nothing is no input.
      if (auto key = KeyAtTap(token.tapX, token.tapY)) {
        PostAndTrace(*key);
        return true;
      }
      return false;
    case ScriptToken::Key:
      PostAndTrace(token.key);
      return true;
  }
  return false;
}

void HeadlessMachine::PostAndTrace(Keystroke key) {
  if (PostKeystroke(key)) Trace(clock_, KeyTraceLine(key));
}

void HeadlessMachine::TakeDueTokens(uint64_t t) {
  while (next_ < tokens_.size() && tokens_[next_].timed && lastTokenTime_ + tokens_[next_].delay <= t)
    TakeToken(lastTokenTime_ + tokens_[next_].delay);
}

void HeadlessMachine::SleepUntilMs(uint64_t programMs) {
  TakeDueTokens(programMs);
  if (programMs > clock_) clock_ = programMs;
}

// The trace keeps the machine's own clock, the time the script has reached, as its other lines.
void HeadlessMachine::WaitForInput(uint64_t) {
  Trace(clock_, "wait");
  if (traceResources_)
    Trace(clock_, "resources heap " + std::to_string(HeapInUse()) + " files " + std::to_string(OpenFileCount()) +
                      " printer " + (PrinterIsOpen() ? "open" : "closed"));
  NumberedShot();
  // The program waits: the next token happens now, or at its own time if it is timed.
  for (;;) {
    if (next_ >= tokens_.size()) StopRun();
    const ScriptToken& token = tokens_[next_];
    uint64_t at = token.timed ? std::max<uint64_t>(clock_, lastTokenTime_ + token.delay) : clock_.load();
    if (TakeToken(at)) return;
  }
}

void HeadlessMachine::SpeakerChanged(uint64_t programMs, unsigned frequencyHz) {
  Trace(programMs, SpeakerTraceLine(frequencyHz));
}

void HeadlessMachine::DisplaySwitched(uint64_t, DisplayMode mode) {
  Trace(clock_, DisplayTraceLine(mode));
}

void HeadlessMachine::ConsoleWrote(uint64_t, std::string_view text, bool lineEnd) {
  Trace(clock_, ConsoleTraceLine(text, lineEnd));
}

// The trace keeps the machine's own clock, the time the script has reached.
void HeadlessMachine::Ending(uint64_t, WayOut way, int status) {
  Shot("last.png");
  std::lock_guard lock(traceMutex_);
  // A script that ran out stops the run where it is: the program did not end it.
  TraceLocked(clock_, way == WayOut::InputDone ? "stop" : ExitTraceLine(status));
  CloseTraceLocked();
}

void HeadlessMachine::Interrupted(int status) {
  // The break's echo and the end, as Ctrl-Break ends a run; a trace the program thread is
  // stuck writing is given up after a moment.
  std::unique_lock lock(traceMutex_, std::defer_lock);
  if (!lock.try_lock_for(std::chrono::milliseconds(40))) return;
  TraceLocked(clock_, ConsoleTraceLine("^C", false));
  TraceLocked(clock_, ConsoleTraceLine("", true));
  TraceLocked(clock_, ExitTraceLine(status));
  CloseTraceLocked();
}

void HeadlessMachine::StopRun() { EndTheRun(WayOut::InputDone, 0); }

}  // namespace platform
