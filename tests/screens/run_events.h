// Finding events in a headless run's trace.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

// The index of the first event from `from` on that reads exactly `what`, or the trace's size.
inline std::size_t IndexOf(const RunResult& run, const std::string& what, std::size_t from = 0) {
  for (std::size_t i = from; i < run.trace.size(); ++i)
    if (run.trace[i].what == what) return i;
  return run.trace.size();
}

// The time of the first scripted key with these character codes ("120", "0 61").
inline uint64_t KeyTime(const RunResult& run, const std::string& codes) {
  std::size_t i = IndexOf(run, "key " + codes);
  if (i < run.trace.size()) return run.trace[i].time;
  ADD_FAILURE() << "no key " << codes << " in\n" << run.TraceText();
  return 0;
}

// How the run ended: "exit N" or "stop", with its time; the final shot comes after it.
inline TraceEvent Ending(const RunResult& run) {
  for (auto e = run.trace.rbegin(); e != run.trace.rend(); ++e)
    if (e->what.rfind("exit ", 0) == 0 || e->what == "stop") return *e;
  ADD_FAILURE() << "the run has no end in\n" << run.TraceText();
  return {};
}
