// The one place a run ends: what the machine is told at the end, and the status the process
// leaves with, for each way out the program thread takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "platform/services/clock.h"
#include "platform/services/run_end.h"
#include "platform/services/runtime.h"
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
  void Ending(uint64_t nowMs, platform::WayOut way, int status) override {
    std::fprintf(stderr, "ending at %llu ms, %s, status %d\n", static_cast<unsigned long long>(nowMs),
                 way == platform::WayOut::InputDone ? "input done" : "the program's", status);
    if (endAgainWith >= 0) platform::EndTheRun(platform::WayOut::Program, endAgainWith);
  }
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
