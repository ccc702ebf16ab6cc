// The ABC board's build (32 picture loads and the drawing) against reading the 32 files alone.
#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/activities.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "ratio_report.h"

namespace {

// A machine that answers every wait for a key with Q, so a board visit is one build.
class QuitAtOnceMachine final : public platform::Machine {
 public:
  bool HasDisplay() override { return true; }
  uint64_t WallClockMs() override { return clock_; }
  void SleepUntilMs(uint64_t t) override { clock_ = t > clock_ ? t : clock_; }
  void WaitForInput() override { platform::PostKeystroke({'q', 16}); }
  void PollInput() override {}
  void SpeakerChanged(uint64_t, unsigned) override {}
  void ScreenChanged() override {}
  void DisplaySwitched(platform::DisplayMode) override {}
  void ConsoleWrote(std::string_view, bool) override {}
  void Ending(int) override {}

 private:
  uint64_t clock_ = 0;
};

const std::vector<std::string>& AbcFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'z'; ++c) names.push_back(std::string(1, c) + ".GRF");
    for (const char* n : {"usaflag.GRF", "cir.GRF", "sqr.GRF", "tri.GRF", "s1.GRF", "q1.GRF"}) names.push_back(n);
    return names;
  }();
  return files;
}

void InPictures() {
  static bool started = false;
  if (started) return;
  std::filesystem::current_path(ABC_PICTURES_DIR);
  static QuitAtOnceMachine machine;
  platform::SetMachine(&machine);
  RegisterBGIdriver(EgaVgaDriverBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  started = true;
}

void ReadTheAbcFiles(benchmark::State& state) {
  InPictures();
  static char buffer[3046];
  for (auto _ : state) {
    for (const std::string& name : AbcFiles()) {
      int fd = open(name.c_str(), O_RDONLY);
      ssize_t n = read(fd, buffer, name[1] == '1' ? 470 : 3046);
      benchmark::DoNotOptimize(n);
      close(fd);
    }
  }
}
BENCHMARK(ReadTheAbcFiles);

void BuildTheAbcBoard(benchmark::State& state) {
  InPictures();
  for (auto _ : state) {
    AbcBoard();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BuildTheAbcBoard);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BuildTheAbcBoard", "ReadTheAbcFiles", 6.0}});
}
