// A full tour of every screen on the headless machine, against a run that leaves at once.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ratio_report.h"

namespace {

// Runs the program headless in the pictures folder with a key script; aborts on failure.
void RunProgram(const std::string& keys) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(ABC_PICTURES_DIR) != 0) _exit(126);
    execl(ABC_CORNER_EXE, ABC_CORNER_EXE, "--headless", "--keys", keys.c_str(), "--printer", "/dev/null",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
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
