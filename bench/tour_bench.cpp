// A full tour of every screen on the headless machine, against a run that leaves at once.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ratio_report.h"
#include "support/process.h"

namespace {

// Runs the program headless in the pictures folder with a key script; aborts on failure.
void RunProgram(const std::string& keys) {
  RunningProgram program({ABC_CORNER_EXE, "--headless", "--keys", keys, "--printer", "/dev/null"}, ABC_PICTURES_DIR,
                         EnvironmentWith({}));
  if (program.WaitForExit(std::chrono::minutes(5)) != 0) std::abort();
}

void LeaveAtOnce(benchmark::State& state) {
  for (auto _ : state) RunProgram("=");
}
BENCHMARK(LeaveAtOnce)->Unit(benchmark::kMillisecond);

// Every screen: information, the ABC board and its song, the number board and its rhyme, the
// shapes, the colours, every song of the sing-along corner, the order form printed, goodbye.
void TourEveryScreen(benchmark::State& state) {
  const std::string tour =
      "i q a s q n o q s 1 2 3 4 5 c 1 2 3 4 5 l 1 2 3 4 5 q p y x";
  for (auto _ : state) RunProgram(tour);
}
BENCHMARK(TourEveryScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"TourEveryScreen", "LeaveAtOnce", 3.0}});
}
