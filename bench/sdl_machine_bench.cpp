// The real machine, measured on a desktop of its own (Xvfb), each against its limit in the
// same run:
//   presenting a changed frame      against a plain copy of the page
//   processor time idle at the menu against half a percent of the time waited
//   worst timing error of tune notes in the recorded audio  against one sample
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/times.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "audio_analysis.h"
#include "common/graphics.h"
#include "media/tune.h"
#include "platform/backends/sdl/sdl_machine.h"
#include "platform/platform.h"
#include "platform/surface/screen.h"
#include "ratio_report.h"
#include "support/harness.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

VirtualDesktop& Desktop() {
  static VirtualDesktop desktop;
  return desktop;
}

// The real machine on the desktop, graphics started and a menu-like screen drawn.
platform::SdlMachine& StartMachine(const std::string& audioDriver, const std::string& audioFile = {}) {
  setenv("DISPLAY", Desktop().Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", audioDriver.c_str(), 1);
  if (!audioFile.empty()) setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
  static platform::SdlMachine* machine = nullptr;
  std::string error;
  machine = platform::MakeSdlMachine({.windowed = true}, error).release();  // lives for the run, as in the program
  platform::SetMachine(machine);
  static bool registered = false;
  if (!registered) {
    RegisterGraphicsDriver(EgaVgaDriverBlock);
    RegisterGraphicsFont(TriplexFontBlock);
    registered = true;
  }
  StartGraphics();
  SetBkColor(1);
  ClearDevice();
  SetFillStyle(SolidFill, 4);
  Bar(120, 15, 490, 315);
  SetColor(15);
  OutTextXY(180, 50, "  (   )  for Information");
  return *machine;
}

// A frame in which the whole page changed (the background colour, every other frame), as when
// a board or a screen is drawn anew.
void PresentFrame(benchmark::State& state) {
  platform::SdlMachine& machine = StartMachine("dummy");
  int frame = 0;
  for (auto _ : state) {
    SetBkColor(++frame % 2 == 0 ? 1 : 2);
    machine.PresentNow();
  }
  machine.Ending(machine.WallClockMs(), platform::WayOut::Program, 0);
}
BENCHMARK(PresentFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);  // the fastest counts

void PlainCopyOfThePage(benchmark::State& state) {
  std::vector<uint32_t> page(platform::ScreenWidth * platform::ScreenHeight, 0x0000AA), copy(page.size());
  for (auto _ : state) {
    std::copy(page.begin(), page.end(), copy.begin());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainCopyOfThePage)->Unit(benchmark::kMicrosecond)->Repetitions(5);

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

constexpr auto IdleWait = 10s;

void IdleAtTheMenu(benchmark::State& state) {
  // The program itself, waiting at its menu for a key.
  const auto folder = ScratchFolder("idle");
  std::filesystem::create_directories(folder / "run");
  RunningProgram program({ABC_CORNER_EXE, "--window"}, folder,
                         EnvironmentWith({"DISPLAY=" + Desktop().Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                          "XDG_RUNTIME_DIR=" + (folder / "run").string()}));
  WaitUntil([&] { return Desktop().FindWindow("ABC Corner").has_value(); }, 60s);
  std::this_thread::sleep_for(3s);  // the splash and the first chime are over
  // Its time is the processor time the program used while it waited.
  for (auto _ : state) {
    const double before = CpuSeconds(program.Pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(IdleWait);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double used = CpuSeconds(program.Pid()) - before;
    state.SetIterationTime(used);
    state.counters["cpu_percent"] = 100 * used / wall;
  }
  program.Signal(SIGTERM);
  program.WaitForExit(60s);
}
BENCHMARK(IdleAtTheMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The limit: half a percent of the time waited (of one core).
void HalfAPercentOfTheWait(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(0.005 * std::chrono::duration<double>(IdleWait).count());
}
BENCHMARK(HalfAPercentOfTheWait)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tune of notes of many lengths, with rests, played through Sound and Delay.
constexpr auto BenchTune = Tune<"392/300 440/150 0/100 494/150 523/600 (659/75 587/75)x4 0/40 330/45 349/90 "
                                "0/15 392/1000 262/33 294/67 330/125">;

void TuneNoteTiming(benchmark::State& state) {
  double worst = 0;
  for (auto _ : state) {
    const auto audio = ScratchFolder("tune") / "audio.raw";
    platform::SdlMachine& machine = StartMachine("disk", audio.string());
    Delay(200);
    PlayTune(BenchTune);
    machine.Ending(machine.WallClockMs(), platform::WayOut::Program, 0);
    const auto tones = audio_analysis::FindTones(audio_analysis::ReadFloatSamples(audio), 48000);
    // Where each note should begin and end, from the first note's beginning.
    std::vector<std::pair<double, double>> expected;
    double at = 0;
    for (const TuneStep& step : BenchTune) {
      if (step.hz > 18) expected.push_back({at, at + step.ms * 48.0});
      at += step.ms * 48.0;
    }
    if (tones.size() != expected.size()) {
      state.SkipWithError(("heard " + std::to_string(tones.size()) + " notes, played " +
                           std::to_string(expected.size())).c_str());
      return;
    }
    for (std::size_t i = 0; i < tones.size(); ++i) {
      worst = std::max(worst, std::fabs(tones[i].start - tones[0].start - expected[i].first));
      worst = std::max(worst, std::fabs(tones[i].end - tones[0].start - expected[i].second));
    }
    // Its time is the worst error, as a time in the recording.
    state.SetIterationTime(worst / 48000);
  }
  state.counters["worst_error_samples"] = worst;
}
BENCHMARK(TuneNoteTiming)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The limit: one sample of the 48 kHz recording.
void OneSample(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0 / 48000);
}
BENCHMARK(OneSample)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {// A frame costs what a few dozen copies of the page do, well within 1/60 s.
                        {"PresentFrame", "PlainCopyOfThePage", 50},
                        {"IdleAtTheMenu/iterations:1/manual_time", "HalfAPercentOfTheWait/iterations:1/manual_time", 1},
                        {"TuneNoteTiming/iterations:1/manual_time", "OneSample/iterations:1/manual_time", 1}});
}
