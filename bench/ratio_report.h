// Benchmarks reported as ratios: each measured case is divided by a limit case measured in
// the same run, and the ratio is printed next to the limit it must stay under.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct RatioCheck {
  std::string measured;  // benchmark names as Google Benchmark reports them
  std::string limit;
  double allowed;        // the ratio must stay at or below this
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<RatioCheck> checks) : checks_(std::move(checks)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints the ratios; true when every one stays within its allowance.
  bool PrintRatios() const {
    bool ok = true;
    std::printf("\n%-44s %-28s %10s %10s\n", "measured", "against", "ratio", "allowed");
    for (const RatioCheck& c : checks_) {
      auto m = times_.find(c.measured), l = times_.find(c.limit);
      if (m == times_.end() || l == times_.end() || l->second <= 0) {
        std::printf("%-44s %-28s %10s %10.2f  not measured\n", c.measured.c_str(), c.limit.c_str(), "-", c.allowed);
        ok = false;
        continue;
      }
      double ratio = m->second / l->second;
      bool within = ratio <= c.allowed;
      ok = ok && within;
      std::printf("%-44s %-28s %10.2f %10.2f  %s\n", c.measured.c_str(), c.limit.c_str(), ratio, c.allowed,
                  within ? "ok" : "OVER");
    }
    return ok;
  }

 private:
  std::vector<RatioCheck> checks_;
  std::map<std::string, double> times_;
};

// main() for a benchmark program with ratio checks.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioCheck> checks) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(checks));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintRatios() ? 0 : 1;
}
