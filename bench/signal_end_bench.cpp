// How soon a termination signal ends a run that is blocked in something that never returns of
// itself (here a print server that takes the connection and never answers), against the 100 ms
// a run may take to end on a signal.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ratio_report.h"
#include "support/process.h"
#include "support/silent_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto Allowed = 100ms;

void SignalInAPrintServersSilence(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("abc-signal-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  SilentServer server(folder / "cups-socket");
  for (auto _ : state) {
    const int before = server.Accepted();
    RunningProgram program({ABC_CORNER_EXE, "--headless", "--keys", "p y"}, folder,
                           EnvironmentWith({"CUPS_SERVER=" + server.Path().string(), "ABC_CORNER_PRINTER",
                                            "XDG_DATA_HOME=" + folder.string()}));
    if (!WaitUntil([&] { return server.Accepted() > before; }, 10s)) std::abort();
    std::this_thread::sleep_for(50ms);  // well into its wait for the answer
    const auto sent = std::chrono::steady_clock::now();
    program.Signal(SIGTERM);
    if (program.WaitForExit(10s) != 255) std::abort();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count());
  }
  fs::remove_all(folder);
}
BENCHMARK(SignalInAPrintServersSilence)->UseManualTime()->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);

void TheAllowedTime(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(std::chrono::duration<double>(Allowed).count());
}
BENCHMARK(TheAllowedTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"SignalInAPrintServersSilence/iterations:5/manual_time", "TheAllowedTime/iterations:1/manual_time", 1.0}});
}
