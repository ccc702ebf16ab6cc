#include "platform/backends/headless/headless_machine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backends/headless/png_writer.h"
#include "platform/input.h"
#include "platform/services/files.h"
#include "platform/services/heap.h"
#include "platform/services/printer.h"

namespace platform {

bool HeadlessMachine::Start(const HeadlessOptions& options, std::string& error) {
  if (!ParseKeyScript(options.keys, tokens_, error)) return false;
  hasDisplay_ = options.hasDisplay;
  traceResources_ = options.traceResources;
  shotsDir_ = options.shotsDir;
  if (!options.tracePath.empty()) {
    trace_ = std::fopen(options.tracePath.c_str(), "w");
    if (trace_ == nullptr) {
      error = options.tracePath + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

HeadlessMachine::~HeadlessMachine() {
  if (trace_ != nullptr) std::fclose(trace_);
}

void HeadlessMachine::Trace(uint64_t t, const std::string& line) {
  if (trace_ == nullptr) return;
  std::fprintf(trace_, "%llu %s\n", static_cast<unsigned long long>(t), line.c_str());
  std::fflush(trace_);
}

void HeadlessMachine::Shot(const std::string& name) {
  if (shotsDir_.empty()) return;
  std::vector<uint32_t> pixels(ScreenWidth * ScreenHeight);
  RenderScreen(pixels.data());
  std::string error;
  if (!WritePng(shotsDir_ + "/" + name, pixels.data(), ScreenWidth, ScreenHeight, error)) {
    std::fprintf(stderr, "abc-corner: shot not written: %s\n", error.c_str());
    return;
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
      PostBreak();
      return true;
    case ScriptToken::Key:
      if (PostKeystroke(token.key)) {
        std::string codes = "key " + std::to_string(token.key.ch);
        if (token.key.ch == 0) codes += " " + std::to_string(token.key.scan);
        Trace(clock_, codes);
      }
      return true;
  }
  return false;
}

void HeadlessMachine::TakeDueTokens(uint64_t t) {
  while (next_ < tokens_.size() && tokens_[next_].timed && lastTokenTime_ + tokens_[next_].delay <= t)
    TakeToken(lastTokenTime_ + tokens_[next_].delay);
}

void HeadlessMachine::SleepUntilMs(uint64_t programMs) {
  TakeDueTokens(programMs);
  if (programMs > clock_) clock_ = programMs;
}

void HeadlessMachine::WaitForInput() {
  Trace(clock_, "wait");
  if (traceResources_)
    Trace(clock_, "resources heap " + std::to_string(HeapInUse()) + " files " + std::to_string(OpenFileCount()) +
                      " printer " + (PrinterIsOpen() ? "open" : "closed"));
  NumberedShot();
  // The program waits: the next token happens now, or at its own time if it is timed.
  for (;;) {
    if (next_ >= tokens_.size()) StopRun();
    const ScriptToken& token = tokens_[next_];
    uint64_t at = token.timed ? std::max(clock_, lastTokenTime_ + token.delay) : clock_;
    if (TakeToken(at)) return;
  }
}

void HeadlessMachine::SpeakerChanged(uint64_t programMs, unsigned frequencyHz) {
  Trace(programMs, frequencyHz == 0 ? std::string("nosound") : "sound " + std::to_string(frequencyHz));
}

void HeadlessMachine::DisplaySwitched(DisplayMode mode) {
  Trace(clock_, mode == DisplayMode::Text ? "mode text" : "mode graphics");
}

void HeadlessMachine::ConsoleWrote(std::string_view text, bool lineEnd) {
  Trace(clock_, lineEnd ? std::string("console \"\"") : "console \"" + std::string(text) + "\"");
}

void HeadlessMachine::Ending(int status) {
  Shot("last.png");
  Trace(clock_, "exit " + std::to_string(status));
  if (trace_ != nullptr) {
    std::fclose(trace_);
    trace_ = nullptr;
  }
}

void HeadlessMachine::StopRun() {
  Shot("last.png");
  Trace(clock_, "stop");
  if (trace_ != nullptr) {
    std::fclose(trace_);
    trace_ = nullptr;
  }
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace platform
