// Playing through both boards, which loads every picture the program has once: what an
// installed program must do from any folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

// From the menu into each board and back, then quit.
inline constexpr const char* BothBoards = "a q n q =";

// Whether a run of BothBoards built both: no runtime error, and the run's last event is its
// exit with status 0.
inline testing::AssertionResult BothBoardsBuilt(const RunResult& run) {
  if (run.output.find("Runtime error") != std::string::npos)
    return testing::AssertionFailure() << "a runtime error: " << run.output << run.errors;
  if (run.status != 0) return testing::AssertionFailure() << "exit status " << run.status << ": " << run.errors;
  if (run.trace.empty() || run.trace.back().what != "exit 0")
    return testing::AssertionFailure() << "the trace does not end with its exit:\n" << run.TraceText();
  return testing::AssertionSuccess();
}
