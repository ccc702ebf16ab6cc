// The SDL2 machine is not connected yet: it reports that no display can be driven, so the
// run ends at the graphics start with the adapter-not-detected message.
#include "platform/backends/sdl/sdl_machine.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class NoDisplayMachine final : public Machine {
 public:
  bool HasDisplay() override { return false; }
  uint64_t WallClock() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  }
  void SleepUntil(uint64_t t) override {
    std::this_thread::sleep_until(start_ + std::chrono::milliseconds(t));
  }
  void WaitForInput() override { std::this_thread::sleep_for(std::chrono::hours(1)); }
  void PollInput() override {}
  void SpeakerChanged(uint64_t, unsigned) override {}
  void ScreenChanged() override {}
  void DisplaySwitched(DisplayMode) override {}
  void ConsoleWrote(std::string_view, bool) override {}
  void Ending(int) override {}

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Machine> MakeSdlMachine(const SdlOptions&) { return std::make_unique<NoDisplayMachine>(); }

}  // namespace platform
