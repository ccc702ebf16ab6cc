// How a run that a runtime error ends shows it: the error's number as the exit status, and its
// report, "Runtime error NNN at SSSS:OOOO." and CR LF, on standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "support/harness.h"

inline testing::AssertionResult EndedWithReport(const RunResult& run, int number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  if (run.status != number)
    return testing::AssertionFailure() << "exit status " << run.status << ", not " << number << "\n"
                                       << run.output << run.errors << run.TraceText();
  if (!std::regex_search(run.output,
                         std::regex(std::string("Runtime error ") + digits + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
    return testing::AssertionFailure() << "no report of error " << digits << " on standard output: " << run.output;
  return testing::AssertionSuccess();
}
