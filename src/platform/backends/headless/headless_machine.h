// The simulated machine: a virtual clock, a keystroke script, PNG shots and a trace.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backends/headless/key_script.h"
#include "platform/machine.h"

namespace platform {

struct HeadlessOptions {
  std::string keys;       // the key script
  std::string shotsDir;   // where shots go; none when empty
  std::string tracePath;  // where the trace goes; none when empty
  bool hasDisplay = true;
  bool traceResources = false;  // a "resources" line at every wait: heap in use, open files
};

class HeadlessMachine final : public Machine {
 public:
  ~HeadlessMachine() override;

  bool OpenDisplay() override { return hasDisplay_; }
  uint64_t WallClockMs() override { return clock_; }
  void SleepUntilMs(uint64_t programMs) override;
  void WaitForInput(uint64_t programMs) override;
  void PollInput() override { TakeDueTokens(clock_); }
  void SpeakerChanged(uint64_t programMs, unsigned frequencyHz) override;
  void ScreenChanged(uint64_t) override {}
  void DisplaySwitched(uint64_t programMs, DisplayMode mode) override;
  void ConsoleWrote(uint64_t programMs, std::string_view text, bool lineEnd) override;
  void Ending(uint64_t nowMs, WayOut way, int status) override;
  void Interrupted(int status) override;

  int ShotsTaken() const { return shots_; }

 private:
  friend std::unique_ptr<HeadlessMachine> MakeHeadlessMachine(const HeadlessOptions& options, std::string& error);
  bool Start(const HeadlessOptions& options, std::string& error);
  void Trace(uint64_t t, const std::string& line);
  void TraceLocked(uint64_t t, const std::string& line);
  void CloseTraceLocked();
  [[noreturn]] void TraceFailed();
  // Carries out the timed tokens due by time t, each at its own time.
  void TakeDueTokens(uint64_t t);
  // Types a keystroke and traces it, unless the queue is full.
  void PostAndTrace(Keystroke key);
  // Carries out the next token; true if it put input in (a key or a break).
  bool TakeToken(uint64_t at);
  void Shot(const std::string& name);
  void NumberedShot();
  [[noreturn]] void StopRun();

  std::vector<ScriptToken> tokens_;
  std::size_t next_ = 0;
  uint64_t lastTokenTime_ = 0;
  std::atomic<uint64_t> clock_{0};  // read by the signal thread too
  bool hasDisplay_ = true;
  bool traceResources_ = false;
  std::string shotsDir_;
  int shots_ = 0;
  std::timed_mutex traceMutex_;  // guards trace_: a signal ends the trace from its own thread
  std::string tracePath_;
  std::FILE* trace_ = nullptr;
};

// The machine, or null with a message for a bad script, a shots folder that cannot be made or
// written to, or a trace that cannot be opened. A trace write that fails later ends the run
// with a message and status 2.
std::unique_ptr<HeadlessMachine> MakeHeadlessMachine(const HeadlessOptions& options, std::string& error);

}  // namespace platform
