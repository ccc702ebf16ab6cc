// The one place a run ends: what the machine is told at the end, and the status the process
// leaves with, for each way out the program thread takes.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/machine.h"
#include "platform/services/clock.h"
#include "platform/services/run_end.h"
#include "platform/services/runtime.h"
#include "platform/services/termination.h"
#include "support/recording_machine.h"

namespace {

// A machine that tells standard error what its end was, and may end the run again from
// inside its own end.
class EndWatchingMachine final : public platform::Machine {
 public:
  uint64_t clock = 0;
  int endAgainWith = -1;  // a status to end with from inside Ending; -1: none

  bool OpenDisplay() override { return true; }
  uint64_t WallClockMs() override { return clock; }
  void SleepUntilMs(uint64_t t) override {
    if (t > clock) clock = t;
  }
  void WaitForInput(uint64_t) override {}
  void PollInput() override {}
  void SpeakerChanged(uint64_t, unsigned) override {}
  void ScreenChanged(uint64_t) override {}
  void DisplaySwitched(uint64_t, platform::DisplayMode) override {}
  void ConsoleWrote(uint64_t, std::string_view, bool) override {}
  bool signalInItsEnd = false;  // a termination signal comes while the machine records the end

  void Ending(uint64_t nowMs, platform::WayOut way, int status) override {
    std::fprintf(stderr, "ending at %llu ms, %s, status %d\n", static_cast<unsigned long long>(nowMs),
                 way == platform::WayOut::InputDone ? "input done" : "the program's", status);
    if (signalInItsEnd) kill(getpid(), SIGTERM);
    if (endAgainWith >= 0) platform::EndTheRun(platform::WayOut::Program, endAgainWith);
  }
  void Interrupted(int status) override { std::fprintf(stderr, "interrupted, status %d\n", status); }
};

struct EndCase {
  const char* what;
  platform::WayOut way;
  int status;
  int endAgainWith;
  int exitStatus;
  const char* told;  // what the machine says of its end; "^$": it is not told
};

class RunEnd : public testing::TestWithParam<EndCase> {};

TEST_P(RunEnd, TellsTheMachineOnceWithTheProgramTimeAndExitsWithTheStatus) {
  const EndCase& c = GetParam();
  EXPECT_EXIT(
      {
        static EndWatchingMachine machine;
        machine.endAgainWith = c.endAgainWith;
        StartProgramAfresh();
        platform::SetMachine(&machine);
        Delay(1234);
        platform::EndTheRun(c.way, c.status);
      },
      testing::ExitedWithCode(c.exitStatus), c.told);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, RunEnd,
    testing::Values(
        EndCase{"TheProgramsEnd", platform::WayOut::Program, 7, -1, 7, "^ending at 1234 ms, the program's, status 7\n$"},
        EndCase{"TheKeysRanOut", platform::WayOut::InputDone, 0, -1, 0, "^ending at 1234 ms, input done, status 0\n$"},
        EndCase{"AMachineThatCannotGoOn", platform::WayOut::MachineFailed, 2, -1, 2, "^$"},
        // A failure inside the machine's own end leaves at once with its own status, and the
        // machine is not told again.
        EndCase{"ASecondEndInsideTheFirst", platform::WayOut::Program, 0, 3, 3,
                "^ending at 1234 ms, the program's, status 0\n$"}),
    [](const testing::TestParamInfo<EndCase>& test) { return std::string(test.param.what); });

// A termination signal: taken by its handler until a thread waits for it (the window's start,
// before its display is open), by that thread after.
struct SignalCase {
  const char* what;
  bool threadWaits;        // WaitForTerminationSignals was called
  bool inTheProgramsEnd;   // the signal comes while the program is ending on its own
  int exitStatus;
  const char* told;
};

class SignalEnd : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalEnd, EndsTheRunOnceWithBreaksStatusOrLetsTheProgramsOwnEndFinish) {
  const SignalCase& c = GetParam();
  EXPECT_EXIT(
      {
        static EndWatchingMachine machine;
        machine.signalInItsEnd = c.inTheProgramsEnd;
        StartProgramAfresh();
        platform::SetMachine(&machine);
        platform::CatchTerminationSignals();
        if (c.threadWaits) platform::WaitForTerminationSignals();
        Delay(50);
        if (c.inTheProgramsEnd) platform::EndTheRun(platform::WayOut::Program, 7);
        kill(getpid(), SIGTERM);
        // The waiting thread ends the run; this thread waits for it, a while at most.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::exit(1);
      },
      testing::ExitedWithCode(c.exitStatus), c.told);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalEnd,
    testing::Values(
        // Before the thread, nothing shows or sounds yet: the handler echoes the break and exits.
        SignalCase{"BeforeAThreadWaitsTheHandlerEndsTheRun", false, false, platform::BreakExitStatus, "^$"},
        SignalCase{"ThenTheThreadEndsItAndTheMachineBringsItsSpeakerToRest", true, false, platform::BreakExitStatus,
                   "^interrupted, status 255\n$"},
        // The program's own end was first: the handler lets it finish with its own status.
        SignalCase{"TheProgramsOwnEndGoesOnUnderTheHandler", false, true, 7,
                   "^ending at 50 ms, the program's, status 7\n$"}),
    [](const testing::TestParamInfo<SignalCase>& test) { return std::string(test.param.what); });

TEST(RunEnd, HaltIsTheProgramsWayOut) {
  EXPECT_EXIT(
      {
        static EndWatchingMachine machine;
        StartProgramAfresh();
        platform::SetMachine(&machine);
        Delay(40);
        Halt(5);
      },
      testing::ExitedWithCode(5), "^ending at 40 ms, the program's, status 5\n$");
}

}  // namespace
