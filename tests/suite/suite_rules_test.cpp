// The suite's rule for tests that cannot run: skipped outside CI, saying why; a failure under CI,
// naming what is missing. Both kinds of test: a googletest program and a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

struct CiCase {
  const char* setting;  // the CI setting the run gets ("CI": none)
  bool failsUnderCi;
};

const CiCase ciCases[] = {
    {"CI", false}, {"CI=", false}, {"CI=0", false}, {"CI=false", false}, {"CI=true", true}, {"CI=1", true},
};

TEST(SuiteRules, ASkippedTestFailsOnlyUnderCi) {
  for (const CiCase& c : ciCases) {
    SCOPED_TRACE(c.setting);
    RunResult run = RunCommand({SKIPPING_PROBE_EXE}, ScratchFolder("probe"), {c.setting});
    EXPECT_NE(run.output.find("the probe's tool is not installed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[       OK ] Probe.Runs"), std::string::npos) << run.output;
    if (c.failsUnderCi) {
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find("[  FAILED  ] Probe.NeedsWhatIsMissing"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("SKIPPED"), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_NE(run.output.find("[  SKIPPED ] Probe.NeedsWhatIsMissing"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
    }
  }
}

TEST(SuiteRules, AScriptThatCannotRunFailsOnlyUnderCi) {
  struct ScriptCase {
    const char* ci;
    int exitStatus;  // the script's own
    int status;      // what ctest sees (77: skipped)
  };
  const ScriptCase cases[] = {
      {"CI", 77, 77}, {"CI=false", 77, 77}, {"CI=true", 77, 1},  // cannot run
      {"CI", 0, 0},   {"CI=true", 0, 0},                         // passes
      {"CI", 3, 3},   {"CI=true", 3, 3},                         // fails
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(std::string(c.ci) + ", the script exits " + std::to_string(c.exitStatus));
    const std::string script = "echo cannot run: the tool is missing; exit " + std::to_string(c.exitStatus);
    RunResult run = RunCommand({RUN_TEST_SCRIPT, "sh", "-c", script}, ScratchFolder("script"), {c.ci});
    EXPECT_EQ(run.status, c.status) << run.output << run.errors;
    EXPECT_NE(run.output.find("the tool is missing"), std::string::npos) << run.output;
  }
}

}  // namespace
