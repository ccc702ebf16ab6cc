// Full-page clearing and filling against a plain memset of a page.
#include <cstring>
#include <vector>

#include "platform/backends/headless/headless_machine.h"
#include "platform/platform.h"
#include "ratio_report.h"

namespace {

constexpr int Repeats = 5;

void StartSurface() {
  static platform::HeadlessMachine machine;
  static bool started = false;
  if (started) return;
  std::string error;
  machine.Start({}, error);
  platform::SetMachine(&machine);
  RegisterBGIdriver(EgaVgaDriverBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  started = true;
}

void MemsetPage(benchmark::State& state) {
  std::vector<uint8_t> page(640 * 350);
  int value = 0;
  for (auto _ : state) {
    std::memset(page.data(), ++value & 15, page.size());
    benchmark::DoNotOptimize(page.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MemsetPage)->Repetitions(Repeats);

void ClearDevicePage(benchmark::State& state) {
  StartSurface();
  for (auto _ : state) {
    ClearDevice();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ClearDevicePage)->Repetitions(Repeats);

void SolidBarPage(benchmark::State& state) {
  StartSurface();
  int color = 0;
  for (auto _ : state) {
    SetFillStyle(SolidFill, ++color);
    Bar(0, 0, 639, 349);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SolidBarPage)->Repetitions(Repeats);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"ClearDevicePage", "MemsetPage", 1.2, true}, {"SolidBarPage", "MemsetPage", 1.5, true}});
}
