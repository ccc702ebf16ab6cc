// Full-page clearing and filling against a plain memset of a page.
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backends/headless/headless_machine.h"
#include "platform/platform.h"
#include "ratio_report.h"

namespace {

constexpr int Repeats = 5;

void StartSurface() {
  static bool started = false;
  if (started) return;
  std::string error;
  static std::unique_ptr<platform::HeadlessMachine> machine = platform::MakeHeadlessMachine({}, error);
  platform::SetMachine(machine.get());
  RegisterGraphicsDriver(EgaVgaDriverBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  started = true;
}

constexpr int Batch = 16;  // pages a turn: enough that reading the clock costs next to nothing

// A way of covering the whole page against a memset of a page of the same size, in turn, a
// batch of each a round, on the thread's clock, so that both meet the machine as it is at that
// moment: "ratio" is the way's time over the memset's.
template <typename Cover>
void AgainstMemsetInTurn(benchmark::State& state, Cover cover) {
  StartSurface();
  std::vector<uint8_t> page(640 * 350);
  int value = 0;
  double memsetting = 0, covering = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    for (int i = 0; i < Batch; ++i) {
      std::memset(page.data(), ++value & 15, page.size());
      benchmark::DoNotOptimize(page.data());
      benchmark::ClobberMemory();
    }
    const double between = ThreadSeconds();
    for (int i = 0; i < Batch; ++i) {
      cover();
      benchmark::ClobberMemory();
    }
    covering += ThreadSeconds() - between;
    memsetting += between - start;
  }
  state.counters["ratio"] = memsetting > 0 ? covering / memsetting : 0;
}

void ClearDeviceAgainstMemset(benchmark::State& state) {
  AgainstMemsetInTurn(state, [] { ClearDevice(); });
}
BENCHMARK(ClearDeviceAgainstMemset)->Repetitions(Repeats);

void SolidBarAgainstMemset(benchmark::State& state) {
  int color = 0;
  AgainstMemsetInTurn(state, [&] {
    SetFillStyle(SolidFill, ++color);
    Bar(0, 0, 639, 349);
  });
}
BENCHMARK(SolidBarAgainstMemset)->Repetitions(Repeats);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"ClearDeviceAgainstMemset", "", 1.2}, {"SolidBarAgainstMemset", "", 1.5}});
}
