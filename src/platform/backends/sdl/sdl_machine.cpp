// The real machine. One thread, the program's, runs the window and its events; SDL's audio
// thread renders the speaker. (Termination signals are waited for by a thread of the
// services, which ends the run through Interrupted.)
#include "platform/backends/sdl/sdl_machine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/backends/sdl/error_box.h"
#include "platform/backends/sdl/one_copy.h"
#include "platform/backends/sdl/sdl_display.h"
#include "platform/backends/sdl/sdl_keys.h"
#include "platform/backends/sdl/sdl_speaker.h"
#include "platform/backends/sdl/wayland_seat.h"
#include "platform/backends/sdl/x_display_loss.h"
#include "platform/backends/sdl/x_window_watch.h"
#include "platform/input.h"
#include "platform/services/paced_clock.h"
#include "platform/services/run_end.h"
#include "platform/services/termination.h"

namespace platform {
namespace {

// On a Wayland desktop the window is the compositor's own, not one in XWayland: only there do
// the keyboard hold in full screen, the output's scale and the smallest size reach the desktop.
// X is the fallback when the Wayland display cannot be reached, and the only choice on a
// Wayland desktop without a seat, where SDL's Wayland video would crash. SDL_VIDEODRIVER set by
// the user wins over this hint. False when no driver may be tried at all: the user asked for
// Wayland on such a desktop. The Wayland app id is the menu entry's name, whatever the program
// file is called.
bool ChooseTheVideoDriver() {
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "abc-corner", 0);
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (wayland == nullptr || *wayland == '\0') return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool userAsked = asked != nullptr && *asked != '\0';
  if (userAsked && std::strstr(asked, "wayland") == nullptr) return true;
  const bool seat = FindWaylandSeat() != WaylandSeat::Absent;
  if (userAsked) {
    if (!seat) std::fputs("abc-corner: no display: the Wayland desktop has no seat, where SDL cannot run\n", stderr);
    return seat;
  }
  if (!seat) std::fputs("abc-corner: the Wayland desktop has no seat, where SDL cannot run: trying X\n", stderr);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, seat ? "wayland,x11" : "x11");
  return true;
}

// How long a message box of a runtime error waits for the parent.
constexpr int ErrorBoxMs = 60000;
// How often full screen looks again for the focus and the keyboard while it lacks them.
constexpr Uint32 LookAgainMs = 250;

class SdlMachineImpl final : public SdlMachine {
 public:
  explicit SdlMachineImpl(const SdlOptions& options) : options_(options) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A touch is a tap of its own, not a mouse click as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "abc-corner: SDL cannot start: %s\n", SDL_GetError());
      return;
    }
    raiseEvent_ = SDL_RegisterEvents(2);
    if (raiseEvent_ != static_cast<Uint32>(-1)) lookAgainEvent_ = raiseEvent_ + 1;
  }

  bool ClaimTheDisplay() override {
    return platform::ClaimTheDisplay([event = raiseEvent_] {
      SDL_Event raise{};
      raise.type = event;
      SDL_PushEvent(&raise);
    });
  }

  bool OpenDisplay() override {
    if (!displayTried_) {
      displayTried_ = true;
      OpenWindowAndSound();
    }
    return display_.IsOpen();
  }

  uint64_t WallClockMs() override { return clock_.WallClockMs(); }

  void SleepUntilMs(uint64_t programMs) override {
    for (;;) {
      if (clock_.Changed()) PresentNow();
      int waitMs = 0;
      if (clock_.Reached(programMs, waitMs)) return;
      if (closing_) return;  // the program takes its quick exit at once
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, waitMs) != 0) {
        Handle(event);
        TakeEvents();
      }
    }
  }

  void WaitForInput(uint64_t) override {
    if (clock_.Changed()) PresentNow();
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) {
      std::fprintf(stderr, "abc-corner: waiting for input failed: %s\n", SDL_GetError());
      EndTheRun(WayOut::Program, 1);
    }
    Handle(event);
    TakeEvents();
    clock_.WaitedForKey();
  }

  void PollInput() override {
    TakeEvents();
    if (clock_.Changed()) PresentNow();
  }

  void SpeakerChanged(uint64_t programMs, unsigned frequencyHz) override { speaker_.Changed(programMs, frequencyHz); }

  void ScreenChanged(uint64_t) override {
    clock_.ScreenChanged();
    // Drawing goes on between waits too (pictures loading): show it frame by frame, and keep
    // answering the window meanwhile.
    if (clock_.FrameDue()) {
      TakeEvents();
      PresentNow();
    }
  }

  void DisplaySwitched(uint64_t, DisplayMode) override { clock_.ScreenChanged(); }
  void ConsoleWrote(uint64_t, std::string_view, bool) override {}

  // On the signal thread: only the speaker, which has a lock of its own; the display may be
  // what the program thread is stuck in.
  void Interrupted(int) override { speaker_.Interrupt(); }

  void Ending(uint64_t nowMs, WayOut, int) override {
    if (ended_) return;
    ended_ = true;
    speaker_.Close(nowMs);
    // A window another program destroyed, or a display that went away, is not let go of:
    // every request on it would fail, and the process ends right after anyway.
    if (XWindowGone() || XDisplayLost()) return;
    display_.Close();
    if (options_.errorBox && !errorReport_.empty()) ShowErrorBox(errorReport_, errorMeaning_, ErrorBoxMs);
    SDL_Quit();
  }

  void RunErrorEnding(std::string_view report, std::string_view meaning) override {
    errorReport_ = report;
    errorMeaning_ = meaning;
  }

  bool PresentNow() override {
    clock_.Presented();
    if (!display_.Present()) return false;
    if (keyAt_) {
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(display_.SentAt() - *keyAt_).count();
      std::fprintf(stderr, "abc-corner: key to present %lld us\n", static_cast<long long>(us));
      keyAt_.reset();
    }
    return true;
  }

 private:
  void OpenWindowAndSound() {
    if (!ChooseTheVideoDriver()) return;
    TakeXErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "abc-corner: no display: %s\n", SDL_GetError());
      return;
    }
    // Without any real display SDL falls back to drivers that show nothing; they count only
    // when asked for by name (SDL_VIDEODRIVER=dummy, for measuring).
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
      std::fprintf(stderr, "abc-corner: no display: only SDL's %s driver, which shows nothing\n", driver.c_str());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return;
    }
    if (!display_.Open(!options_.windowed)) {
      std::fprintf(stderr, "abc-corner: no window: %s\n", SDL_GetError());
      return;
    }
    // Only now, with the input method set up (see WaitForTerminationSignals), a thread waits
    // for signals and another answers later starts, before the speaker's own thread starts.
    WaitForTerminationSignals();
    AnswerLaterStarts();
    // A press of a mouse button or a finger is a tap; the rest of the pointer's doings do not
    // even wake the machine (motion is heard only to show a hidden pointer).
    for (Uint32 type : {SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERMOTION, SDL_FINGERUP})
      SDL_EventState(type, SDL_IGNORE);
    SDL_StartTextInput();
    const char* reason = nullptr;
    if (options_.volume > 0 && !speaker_.Open(WallClockMs(), options_.volume, reason))
      std::fprintf(stderr, "abc-corner: no audio output (%s): running silent\n", reason);
    clock_.ScreenChanged();
  }

  // Takes in every event that has arrived, without waiting.
  void TakeEvents() {
    if (ended_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
  }

  void Handle(const SDL_Event& event) {
    if (ended_) return;
    // Another program destroyed the window: there is nothing left to show, whatever the lock.
    if (XWindowGone() && !closing_) closing_ = PostWindowGone();
    switch (event.type) {
      case SDL_QUIT:
        // Closing the window is the quick exit (unless the child lock is on).
        closing_ = PostWindowClose() || closing_;
        break;
      case SDL_SYSWMEVENT:
        break;  // only the window's destruction comes (see x_window_watch.h), seen below
      case SDL_KEYDOWN: {
        if (options_.traceFrames && !keyAt_) keyAt_ = std::chrono::steady_clock::now();
        const KeyTaken taken = TakeKeyPress(SdlKeyPress(event.key.keysym.sym, event.key.keysym.mod), display_.FullScreen());
        // A key that means something of its own is not typed as text as well (Alt+X, Ctrl+A).
        keyTookText_ = taken.meaning.kind != KeyMeaning::None;
        if (taken.switchFullScreen) {
          display_.ToggleFullScreen();
          display_.Damaged();
          clock_.ScreenChanged();
          KeepTheFullScreen();
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (!keyTookText_) ForEachTypedKeystroke(event.text.text, [](Keystroke key) { PostKeystroke(key); });
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
            // What the window showed may be gone: all of it is sent again (and drawn again
            // too if its size changed).
            display_.Exposed();
            clock_.ScreenChanged();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            KeepTheFullScreen();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Full screen is the child's: a window that popped up does not keep the keys.
            reclaiming_ = true;
            KeepTheFullScreen();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Not every window manager keeps to the smallest size the window asks for.
            display_.KeepTheMinimumSize();
            display_.Damaged();
            clock_.ScreenChanged();
            break;
          default: break;
        }
        break;
      case SDL_MOUSEMOTION:
        display_.PointerMoved(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A held press or a drag is the one tap of its press. Touches come as fingers.
        if (event.button.which != SDL_TOUCH_MOUSEID) TapAt(event.button.x, event.button.y);
        break;
      case SDL_FINGERDOWN: {
        // Where a finger lands is given as a share of the window's width and height.
        int w = 0, h = 0;
        display_.WindowSize(w, h);
        TapAt(static_cast<int>(event.tfinger.x * static_cast<float>(w)),
              static_cast<int>(event.tfinger.y * static_cast<float>(h)));
        break;
      }
      default:
        if (event.type == raiseEvent_) {
          display_.Raise();
        } else if (event.type == lookAgainEvent_) {
          lookingAgain_ = false;
          KeepTheFullScreen();
        }
        break;
    }
  }

  // Full screen is the child's: it takes the focus back from a window that took it, and holds
  // the keyboard whenever it has the focus. The window manager may answer late, or give the
  // focus away again before SDL has told of it coming back, and SDL asks for the keyboard only
  // once, as the focus comes (a grab another client held then, a desktop handling a shortcut,
  // would leave the child's screen without it): so the window looks again every quarter of a
  // second until it has both.
  void KeepTheFullScreen() {
    if (!display_.FullScreen()) {
      reclaiming_ = false;
      return;
    }
    bool lacking = true;
    if (reclaiming_ && !display_.HasTheFocus()) {
      display_.Reclaim();
    } else {
      reclaiming_ = false;
      lacking = !display_.KeepTheKeyboard();
    }
    if (lacking) LookAgainLater();
  }

  void LookAgainLater() {
    if (lookingAgain_ || lookAgainEvent_ == static_cast<Uint32>(-1)) return;
    auto lookAgain = [](Uint32, void* event) -> Uint32 {
      SDL_Event again{};
      again.type = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(event));
      SDL_PushEvent(&again);
      return 0;  // once: what the window finds then decides whether to look again
    };
    lookingAgain_ =
        SDL_AddTimer(LookAgainMs, lookAgain, reinterpret_cast<void*>(static_cast<std::uintptr_t>(lookAgainEvent_))) != 0;
    if (!lookingAgain_ && !timerFailureTold_) {
      std::fprintf(stderr, "abc-corner: full screen cannot look again for the focus and the keyboard: %s\n",
                   SDL_GetError());
      timerFailureTold_ = true;
    }
  }

  void TapAt(int windowX, int windowY) {
    int pageX = 0, pageY = 0;
    if (display_.PagePoint(windowX, windowY, pageX, pageY)) PostTap(pageX, pageY);
  }

  SdlOptions options_;
  PacedClock clock_;
  Uint32 raiseEvent_ = static_cast<Uint32>(-1);
  Uint32 lookAgainEvent_ = static_cast<Uint32>(-1);  // time for full screen to look again
  bool lookingAgain_ = false;  // a timer for it is running
  bool reclaiming_ = false;    // full screen lost the focus and has not had it back yet
  bool timerFailureTold_ = false;
  bool displayTried_ = false;
  bool ended_ = false;
  bool closing_ = false;  // the window was closed: the program is on its way out
  std::string errorReport_, errorMeaning_;  // the runtime error ending the run, if one does
  bool keyTookText_ = false;
  std::optional<std::chrono::steady_clock::time_point> keyAt_;  // a key no frame has shown yet (traceFrames)
  SdlDisplay display_;
  SdlSpeaker speaker_;
};

}  // namespace

std::unique_ptr<SdlMachine> MakeSdlMachine(const SdlOptions& options, std::string&) {
  return std::make_unique<SdlMachineImpl>(options);
}

}  // namespace platform
