// The ABC board's build (32 picture loads and the drawing) against reading the 32 files alone.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "activities/activities.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "ratio_report.h"
#include "support/recording_machine.h"

namespace {

constexpr int Repeats = 5;

const std::vector<std::string>& AbcFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'z'; ++c) names.push_back(std::string(1, c) + ".GRF");
    for (const char* n : {"usaflag.GRF", "cir.GRF", "sqr.GRF", "tri.GRF", "s1.GRF", "q1.GRF"}) names.push_back(n);
    return names;
  }();
  return files;
}

// The machine of these benchmarks, started once in the pictures folder.
RecordingMachine& InPictures() {
  static RecordingMachine* machine = nullptr;
  if (machine == nullptr) {
    std::filesystem::current_path(ABC_PICTURES_DIR);
    machine = &StartRecordingMachine();
  }
  return *machine;
}

// The 32 files read as the loaders read them: open, the loader's byte count, close.
void ReadTheAbcFiles() {
  static char buffer[3046];
  for (const std::string& name : AbcFiles()) {
    int fd = open(name.c_str(), O_RDONLY);
    ssize_t n = read(fd, buffer, name[1] == '1' ? 470 : 3046);
    benchmark::DoNotOptimize(n);
    close(fd);
  }
}

void BuildTheAbcBoard(RecordingMachine& machine) {
  machine.typed.push_back({'q', 16});  // the board's wait for a key is answered at once: one build
  AbcBoard();
  benchmark::ClobberMemory();
}

// The reading and the build in turn, round by round, on the thread's clock, so that both meet
// the machine as it is at that moment: "ratio" is the build's time over the reading's.
void BuildAgainstReadingInTurn(benchmark::State& state) {
  RecordingMachine& machine = InPictures();
  double reading = 0, building = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    ReadTheAbcFiles();
    const double read = ThreadSeconds();
    BuildTheAbcBoard(machine);
    building += ThreadSeconds() - read;
    reading += read - start;
  }
  state.counters["ratio"] = reading > 0 ? building / reading : 0;
}
BENCHMARK(BuildAgainstReadingInTurn)->Repetitions(Repeats);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BuildAgainstReadingInTurn", "", 1.5}});
}
