#include "platform/backends/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/web/dom_keys.h"
#include "platform/backends/web/web_page.h"
#include "platform/backends/web/web_speaker.h"
#include "platform/input.h"
#include "platform/key_meaning.h"
#include "platform/services/paced_clock.h"
#include "platform/surface/shown_picture.h"
#include "platform/surface/text_cursor.h"
#include "platform/trace_lines.h"

namespace platform {
namespace {

// The page's clock, in microseconds (the page's tests run it on the browser's virtual time).
int64_t PageMicros() { return static_cast<int64_t>(emscripten_get_now() * 1000); }

class WebMachine;
WebMachine* theWebMachine = nullptr;

class WebMachine final : public Machine {
 public:
  explicit WebMachine(int volume) : speaker_(volume) {
    theWebMachine = this;
    trace_ = abc_page_has_option("trace") != 0;
    clock_.ScreenChanged();  // the first wait shows the page, drawn on or not
    // The run begins once the page lets it (with sound, perhaps at the first tap).
    abc_page_start(volume > 0 ? 1 : 0);
    clock_.BeginRun();
  }

  bool OpenDisplay() override { return true; }

  uint64_t WallClockMs() override { return clock_.WallClockMs(); }

  void SleepUntilMs(uint64_t programMs) override {
    programMs_ = programMs;
    for (;;) {
      if (clock_.Changed()) PresentNow();
      int waitMs = 0;
      if (clock_.Reached(programMs, waitMs)) return;
      emscripten_sleep(static_cast<unsigned>(waitMs));
    }
  }

  void WaitForInput(uint64_t programMs) override {
    programMs_ = programMs;
    if (clock_.Changed()) PresentNow();
    Trace(programMs, "wait");
    abc_page_wait_for_input();
    clock_.WaitedForKey();
  }

  // Keys and taps are taken in as the page's events arrive (between the program's sleeps).
  void PollInput() override {
    if (clock_.Changed()) PresentNow();
  }

  void SpeakerChanged(uint64_t programMs, unsigned frequencyHz) override {
    programMs_ = programMs;
    HandOver(speaker_.Changed(programMs, frequencyHz));
    Trace(programMs, SpeakerTraceLine(frequencyHz));
  }

  void ScreenChanged(uint64_t programMs) override {
    programMs_ = programMs;
    clock_.ScreenChanged();
    // Drawing goes on between waits too (pictures loading): show it frame by frame, letting
    // the page draw meanwhile.
    if (clock_.FrameDue()) {
      PresentNow();
      abc_page_yield();
    }
  }

  void DisplaySwitched(uint64_t programMs, DisplayMode mode) override {
    programMs_ = programMs;
    clock_.ScreenChanged();
    Trace(programMs, DisplayTraceLine(mode));
  }

  void ConsoleWrote(uint64_t programMs, std::string_view text, bool lineEnd) override {
    programMs_ = programMs;
    Trace(programMs, ConsoleTraceLine(text, lineEnd));
  }

  void Ending(uint64_t nowMs, WayOut, int status) override {
    if (ended_) return;
    ended_ = true;
    PresentNow();
    HandOver(speaker_.Changed(nowMs, 0));
    Trace(nowMs, ExitTraceLine(status));
    abc_page_ended(status);
  }

  // A key went down on the page (fullScreen: whether the page is full screen now); what
  // became of it.
  KeyTaken KeyDown(std::string_view code, std::string_view key, KeyModifiers held, bool fullScreen) {
    const KeyPress press = DomKeyPress(code, key, held);
    if (ended_) return {.meaning = MeaningOfKeyPress(press)};
    const KeyTaken taken = TakeKeyPress(press, fullScreen);
    if (taken.typed) TraceKey(taken.meaning.key);
    return taken;
  }

  // A tap at page coordinates (0-639, 0-349), through the screen's tap zones; whether it typed
  // a key.
  bool Tap(int pageX, int pageY) {
    if (ended_) return false;
    const std::optional<Keystroke> key = PostTap(pageX, pageY);
    if (key) TraceKey(*key);
    return key.has_value();
  }

  float* AudioSamples(int count) {
    audio_.resize(static_cast<std::size_t>(count));
    HandOver(speaker_.Render(WallClockMs(), audio_));
    return audio_.data();
  }

 private:
  // The page is told each pitch handed to its audio output.
  static void HandOver(std::optional<WebSpeaker::HandedPitch> pitch) {
    if (pitch) abc_page_audio_pitch(static_cast<double>(pitch->at), pitch->hz);
  }

  // The page's events come only while the program sleeps, waits or yields inside one of the
  // calls above, so the program time they happen at is the one that call handed down.
  void TraceKey(Keystroke key) { Trace(programMs_, KeyTraceLine(key)); }

  void PresentNow() {
    clock_.Presented();
    pixels_.resize(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    RenderScreen(pixels_.data(), PixelFormat::RgbaBytes);
    if (CurrentDisplayMode() == DisplayMode::Text) DrawTextCursor(pixels_.data(), PixelFormat::RgbaBytes);
    abc_page_present(reinterpret_cast<const uint8_t*>(pixels_.data()));
  }

  void Trace(uint64_t t, const std::string& line) {
    if (trace_) abc_page_trace((std::to_string(t) + " " + line).c_str());
  }

  uint64_t programMs_ = 0;  // the program time the last call handed down
  PacedClock clock_{PageMicros};
  bool ended_ = false;
  bool trace_ = false;
  std::vector<uint32_t> pixels_;  // the screen as the canvas takes it, RGBA bytes a pixel
  std::vector<float> audio_;
  WebSpeaker speaker_;
};

}  // namespace

std::unique_ptr<Machine> MakeWebMachine(const WebOptions& options, std::string&) {
  return std::make_unique<WebMachine>(options.volume);
}

bool WebOptionGiven(const char* name) { return abc_page_has_option(name) != 0; }
int WebOptionNumber(const char* name, int fallback) { return abc_page_number_option(name, fallback); }

}  // namespace platform

// What the page's JavaScript calls.
extern "C" {

// A keydown, with whether the page is full screen now: 0 for a key that is nothing to the
// program (the page may act on it), 1 for one taken by the program, 2 for the full-screen key
// when it switches full screen, 3 for the full-screen key when it does not (under the child
// lock, full screen is not left).
EMSCRIPTEN_KEEPALIVE int abc_web_key_down(const char* code, const char* key, int shift, int ctrl, int alt,
                                          int fullScreen) {
  using platform::KeyMeaning;
  if (platform::theWebMachine == nullptr) return 0;
  const platform::KeyTaken taken = platform::theWebMachine->KeyDown(
      code, key, platform::KeyModifiers{.shift = shift != 0, .ctrl = ctrl != 0, .alt = alt != 0}, fullScreen != 0);
  switch (taken.meaning.kind) {
    case KeyMeaning::None: return 0;
    case KeyMeaning::FullScreen: return taken.switchFullScreen ? 2 : 3;
    default: return 1;
  }
}

// A tap or click at page coordinates: 1 when it typed something for the program.
EMSCRIPTEN_KEEPALIVE int abc_web_tap(int pageX, int pageY) {
  if (platform::theWebMachine == nullptr) return 0;
  return platform::theWebMachine->Tap(pageX, pageY) ? 1 : 0;
}

// Where the screen shows in a view of w x h pixels: the box's x, y, width and height, then the
// prescale's whole factors across and down (platform/surface/shown_picture.h).
EMSCRIPTEN_KEEPALIVE const int* abc_web_shown_picture(int w, int h) {
  static int place[6];
  const platform::ShownPicture shown = platform::ShowScreenIn(w, h);
  const int values[6] = {shown.box.x, shown.box.y, shown.box.width, shown.box.height, shown.prescaleX, shown.prescaleY};
  std::copy(std::begin(values), std::end(values), place);
  return place;
}

// The next count samples of the speaker, for the page's audio output.
EMSCRIPTEN_KEEPALIVE float* abc_web_audio_samples(int count) {
  if (platform::theWebMachine == nullptr || count <= 0) return nullptr;
  return platform::theWebMachine->AudioSamples(count);
}

}  // extern "C"
