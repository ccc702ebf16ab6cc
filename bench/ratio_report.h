// Benchmarks reported as ratios: each measured case is divided by a limit case measured in
// the same run, and the ratio is printed next to the limit it must stay under. A case run
// several times (Repetitions) counts by its fastest run, the one least disturbed by whatever
// else the machine was doing. A case that times itself against its limit in turn, round by
// round, reports the ratio itself, as its counter "ratio" (the median of its runs counts). A
// case that failed any of its runs fails, with the reason of its first failure.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct RatioCheck {
  std::string measured;  // benchmark names as Google Benchmark reports them
  std::string limit;     // "": the measured case's own "ratio" counter is the ratio
  double allowed;        // the ratio must stay at or below this
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<RatioCheck> checks) : checks_(std::move(checks)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = WithoutRepeats(run.benchmark_name());
      if (run.error_occurred) {
        failures_.emplace(name, run.error_message);
        continue;
      }
      const double time = run.GetAdjustedRealTime();
      if (auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
        ratios_[name].push_back(ratio->second.value);
      auto [at, added] = times_.emplace(name, time);
      if (!added) at->second = std::min(at->second, time);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints the ratios; true when every one stays within its allowance.
  bool PrintRatios() const {
    bool ok = true;
    std::printf("\n%-44s %-28s %10s %10s\n", "measured", "against", "ratio", "allowed");
    for (const RatioCheck& c : checks_) {
      double ratio = 0;
      if (c.limit.empty()) {
        auto own = ratios_.find(c.measured);
        if (own != ratios_.end()) ratio = Median(own->second);
      } else {
        auto m = times_.find(c.measured), l = times_.find(c.limit);
        if (m != times_.end() && l != times_.end() && l->second > 0) ratio = m->second / l->second;
      }
      const char* against = c.limit.empty() ? "itself, in turn" : c.limit.c_str();
      if (auto failed = failures_.find(c.measured); failed != failures_.end()) {
        std::printf("%-44s %-28s %10s %10.2f  FAILED: %s\n", c.measured.c_str(), against, "-", c.allowed,
                    failed->second.c_str());
        ok = false;
        continue;
      }
      if (ratio <= 0) {
        std::printf("%-44s %-28s %10s %10.2f  not measured\n", c.measured.c_str(), against, "-", c.allowed);
        ok = false;
        continue;
      }
      bool within = ratio <= c.allowed;
      ok = ok && within;
      std::printf("%-44s %-28s %10.2f %10.2f  %s\n", c.measured.c_str(), against, ratio, c.allowed,
                  within ? "ok" : "OVER");
    }
    return ok;
  }

 private:
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  // A benchmark's name without the "/repeats:N" its Repetitions add.
  static std::string WithoutRepeats(std::string name) {
    const std::size_t at = name.find("/repeats:");
    if (at == std::string::npos) return name;
    const std::size_t end = name.find('/', at + 1);
    return name.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }

  std::vector<RatioCheck> checks_;
  std::map<std::string, double> times_;  // each case's fastest run, in real time
  std::map<std::string, std::vector<double>> ratios_;  // each case's own ratios, a run each
  std::map<std::string, std::string> failures_;  // the first failure of each case that failed a run
};

// Seconds this thread has run, its system calls included: for timing a case against its
// limit in turn.
inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// main() for a benchmark program with ratio checks.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioCheck> checks) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(checks));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintRatios() ? 0 : 1;
}
