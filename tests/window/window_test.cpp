// The program on a real (virtual) desktop: its window, keys typed at it, its sound, its ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "audio_analysis.h"
#include "printing/form_check.h"
#include "printing/private_scheduler.h"
#include "support/harness.h"
#include "window_session.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using namespace window_session;
namespace fs = std::filesystem;

TEST(Window, ShowsTheSplashThenTheMenuAsTheScreenIs) {
  Session s;
  s.WindowShown();
  // The splash's notice line (its title has random colours) on black.
  EXPECT_TRUE(WaitUntil(
      [&] {
        PngImage screen = s.desktop.Capture();
        return Likeness(screen, s.Picture(), Shots().splash, 180, 200) > 0.995 &&
               Likeness(screen, s.Picture(), Shots().splash, 0, 90) > 0.995;
      },
      Patience));
  ASSERT_TRUE(s.Shows(Shots().menu));
  PngImage screen = s.desktop.Capture();
  EXPECT_TRUE(BlackAround(screen, s.desktop.PlaceOf(s.window), s.Picture()));
  // Known points: the blue background, the red panel, a yellow hotkey, white frame lines.
  EXPECT_EQ(ColorIndex(ShownPixel(screen, s.Picture(), 20, 20)), 1);
  EXPECT_EQ(ColorIndex(ShownPixel(screen, s.Picture(), 300, 310)), 4);
  EXPECT_EQ(ColorIndex(ShownPixel(screen, s.Picture(), 130, 100)), 15);
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

// The first frame with anything drawn is the splash as drawn, its notice line included: the
// window is shown when the program waits, not while it draws.
TEST(Window, TheFirstFrameShowsTheWholeSplash) {
  Session s;
  s.WindowShown();
  std::optional<PngImage> first;
  ASSERT_TRUE(WaitUntil(
      [&] {
        PngImage screen = s.desktop.Capture();
        const WindowPlace picture = s.Picture();
        for (int y = 0; y < 350; y += 2)
          for (int x = 0; x < 640; x += 2)
            if (!(ShownPixel(screen, picture, x, y) == Rgb8{0, 0, 0})) {
              first = std::move(screen);
              return true;
            }
        return false;
      },
      Patience));
  EXPECT_GT(Likeness(*first, s.Picture(), Shots().splash, 180, 200), 0.995) << "the notice line is missing";
  EXPECT_GT(Likeness(*first, s.Picture(), Shots().splash, 0, 90), 0.995);
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Window, KeepsTheAspectCentredAndLetterboxedAtAnySize) {
  Session s;
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  // (Sizes where every screen pixel has at least one window pixel, so that each can be seen.)
  for (auto [w, h] : {std::pair{980, 500}, std::pair{700, 740}, std::pair{660, 495}, std::pair{960, 720}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    s.desktop.Resize(s.window, w, h);
    ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width == w; }, Patience));
    EXPECT_TRUE(s.Shows(Shots().menu));
    EXPECT_TRUE(BlackAround(s.desktop.Capture(), s.desktop.PlaceOf(s.window), s.Picture()));
  }
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Window, FullScreenByDefaultAndF11SwitchesToAWindowAndBack) {
  // Full screen is the window manager's to give, as on a desktop.
  Session s({}, {}, true);
  s.WindowShown();
  const WindowPlace whole{0, 0, 1024, 768};
  auto fills = [&](const WindowPlace& place) { return place.width == whole.width && place.height == whole.height; };
  ASSERT_TRUE(WaitUntil([&] { return fills(s.desktop.PlaceOf(s.window)); }, Patience));
  ASSERT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("F11");
  ASSERT_TRUE(WaitUntil([&] { return !fills(s.desktop.PlaceOf(s.window)); }, Patience));
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("F11");
  ASSERT_TRUE(WaitUntil([&] { return fills(s.desktop.PlaceOf(s.window)); }, Patience));
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

// A bare X server (a kiosk started with xinit) has nobody to give full screen: the window covers
// the screen itself, the whole picture in its 4:3 box, and F11 still leaves and enters it.
TEST(Window, WithoutAWindowManagerFullScreenCoversTheScreenWithTheWholePicture) {
  for (auto [w, h] : {std::pair{1000, 700}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Session s({"--fullscreen"}, {}, false, w, h);
    s.WindowShown();
    const WindowPlace whole{0, 0, w, h};
    auto covers = [&] {
      const WindowPlace place = s.desktop.PlaceOf(s.window);
      return place.x == 0 && place.y == 0 && place.width == w && place.height == h;
    };
    ASSERT_TRUE(WaitUntil(covers, Patience));
    EXPECT_TRUE(s.Shows(Shots().menu));
    EXPECT_TRUE(BlackAround(s.desktop.Capture(), whole, s.Picture()));
    s.desktop.Key("F11");
    ASSERT_TRUE(WaitUntil([&] { return !covers(); }, Patience));
    EXPECT_TRUE(s.Shows(Shots().menu));
    s.desktop.Key("F11");
    ASSERT_TRUE(WaitUntil(covers, Patience));
    EXPECT_TRUE(s.Shows(Shots().menu));
    s.desktop.Key("equal");
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
}

// At the common screen sizes the window shows the page as the sharp scaling makes it, pixel for
// pixel but for rounding; the page's test holds the page to the same (tests/web/page_test.js).
TEST(Window, AtTheCommonScreenSizesThePictureIsThePageSharplyScaled) {
  for (auto [w, h] : {std::pair{1000, 700}, std::pair{1366, 768}, std::pair{1600, 1200}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Session s({"--fullscreen"}, {}, false, w, h);
    s.WindowShown();
    const WindowPlace whole{0, 0, w, h};
    ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width == w; }, Patience));
    ASSERT_TRUE(s.Shows(Shots().menu));
    const PngImage screen = s.desktop.Capture();
    EXPECT_LT(ShareOffTheSharpScaling(screen, PictureIn(whole), Shots().menu), 0.01);
    EXPECT_TRUE(BlackAround(screen, whole, PictureIn(whole)));
    s.desktop.Key("equal");
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
}

TEST(Window, TheLastOfWindowAndFullscreenHolds) {
  struct Case {
    std::vector<std::string> args;
    bool fills;
  };
  for (const Case& c : {Case{{"--window", "--fullscreen"}, true}, Case{{"--fullscreen", "--window"}, false}}) {
    SCOPED_TRACE(c.args[1]);
    Session s(c.args, {}, true);
    s.WindowShown();
    ASSERT_TRUE(s.Shows(Shots().menu));
    const WindowPlace place = s.desktop.PlaceOf(s.window);
    EXPECT_EQ(place.width == 1024 && place.height == 768, c.fills) << place.width << " x " << place.height;
    s.desktop.Key("equal");
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
}

// A desktop ties the window to its menu entry (its icon and name in the task bar) by the
// entry's StartupWMClass.
TEST(Window, ItsClassIsTheOneItsMenuEntryNames) {
  std::ifstream entry(ABC_SOURCE_DIR "/data/abc-corner.desktop.in");
  std::string line, wmClass;
  while (std::getline(entry, line))
    if (line.rfind("StartupWMClass=", 0) == 0) wmClass = line.substr(line.find('=') + 1);
  ASSERT_FALSE(wmClass.empty());
  Session s;
  s.WindowShown();
  EXPECT_EQ(s.desktop.ClassOf(s.window), wmClass);
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Window, TypedKeysReachTheProgramAndTheChimeIsExact) {
  Session s;
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  ASSERT_TRUE(s.HeardChimes(1));
  // Each of these is Q to the menu (PgDn as 0 and its scan code 81), which draws it afresh
  // and chimes again.
  int chimes = 1;
  for (const char* key : {"q", "shift+q", "Next", "KP_Next"}) {
    SCOPED_TRACE(key);
    s.desktop.Key(key);
    EXPECT_TRUE(s.HeardChimes(++chimes));
  }
  // F3 is 0 and 61, which is "=": the quick exit.
  s.desktop.Key("F3");
  ASSERT_EQ(s.program.WaitForExit(Patience), 0);
  EXPECT_EQ(s.program.Output(), "");

  // Every chime: 491 Hz for 45 ms, then 516 Hz for 45 ms, to within a millisecond.
  auto tones = s.Tones();
  ASSERT_EQ(tones.size(), 2u * chimes);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(tones[i].hz, i % 2 == 0 ? 491.03 : 516.07, 0.5);
    EXPECT_NEAR((tones[i].end - tones[i].start) / 48.0, 45.0, 1.0);
  }
}

TEST(Window, IShowsTheInformationScreenAndAnyKeyGoesBack) {
  Session s;
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("i");
  EXPECT_TRUE(s.Shows(Shots().info));
  s.desktop.Key("space");
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

// A window that covered part of it goes: the part uncovered shows the picture again, though
// nothing in it changed.
TEST(Window, WhatAnotherWindowCoveredShowsAgainWhenItGoes) {
  Session s;
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  const unsigned long popup = s.desktop.PopUp();
  ASSERT_LT(Likeness(s.desktop.Capture(), s.Picture(), Shots().menu), 0.99) << "the other window covers nothing";
  s.desktop.Destroy(popup);
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

// For measuring, ABC_CORNER_TRACE_FRAMES times each key's frame on standard error, from the
// key to the frame sent; without it nothing is written.
TEST(Window, WithTheFrameTraceEachKeysFrameIsTimedAndWithoutItNothingIsWritten) {
  constexpr std::string_view line = "abc-corner: key to present ";
  for (const bool traced : {true, false}) {
    SCOPED_TRACE(traced ? "traced" : "not traced");
    Session s({"--window"}, {traced ? "ABC_CORNER_TRACE_FRAMES=1" : "ABC_CORNER_TRACE_FRAMES=0"});
    s.WindowShown();
    ASSERT_TRUE(s.Shows(Shots().menu));
    s.desktop.Key("i");
    ASSERT_TRUE(s.Shows(Shots().info));
    auto times = [&] {
      std::vector<long> us;
      const std::string errors = s.program.Errors();
      for (std::size_t at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1))
        us.push_back(std::stol(errors.substr(at + line.size())));
      return us;
    };
    if (traced) {
      ASSERT_TRUE(WaitUntil([&] { return times().size() == 1; }, Patience)) << s.program.Errors();
      EXPECT_GE(times()[0], 0);
      EXPECT_NE(s.program.Errors().find(" us\n"), std::string::npos) << s.program.Errors();
    } else {
      EXPECT_TRUE(times().empty()) << s.program.Errors();
    }
    s.desktop.Key("equal");
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
}

TEST(Window, AClickOnTheMenusInformationLineOpensItAtEverySize) {
  Session s({"--window"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  // The menu takes taps from its chime on: a click while it is still being drawn may find the
  // zones of the screen before it.
  int chimes = 1;
  ASSERT_TRUE(s.HeardChimes(chimes));
  // The window as it opens, the sizes of the letterbox test, then full screen.
  const std::vector<std::pair<int, int>> sizes = {{0, 0}, {980, 500}, {700, 740}, {660, 495}, {960, 720}, {-1, -1}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    if (w > 0) {
      s.desktop.Resize(s.window, w, h);
      ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width == w; }, Patience));
    } else if (w < 0) {
      s.desktop.Key("F11");
      ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width == 1024; }, Patience));
    }
    ASSERT_TRUE(s.Shows(Shots().menu));
    // The "I" in the first line's brackets.
    auto [x, y] = DesktopPointOf(s.Picture(), 215, 53);
    s.desktop.Click(x, y);
    EXPECT_TRUE(s.Shows(Shots().info));
    // Any key takes it back: a click anywhere on it too.
    auto [ax, ay] = DesktopPointOf(s.Picture(), 600, 20);
    s.desktop.Click(ax, ay);
    EXPECT_TRUE(s.Shows(Shots().menu));
    ASSERT_TRUE(s.HeardChimes(++chimes));
  }
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Window, AClickOffThePictureOrOnNothingTypesNothing) {
  Session s({"--window"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.HeardChimes(1));
  s.desktop.Resize(s.window, 980, 500);
  ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width == 980; }, Patience));
  ASSERT_TRUE(s.Shows(Shots().menu));
  const WindowPlace window = s.desktop.PlaceOf(s.window), picture = s.Picture();
  // The black band beside the picture, level with the "I" line; the blue left of the line (a
  // point that the window's own coordinates, without the band, would put on the line).
  s.desktop.Click(window.x + (picture.x - window.x) / 2, DesktopPointOf(picture, 215, 53).second);
  for (auto [px, py] : {std::pair{110, 53}, std::pair{60, 60}}) {
    auto [bx, by] = DesktopPointOf(picture, px, py);
    s.desktop.Click(bx, by);
  }
  // Then a click on the "Q" line: the menu chimes once more, and only once.
  auto [qx, qy] = DesktopPointOf(picture, 215, 203);
  s.desktop.Click(qx, qy);
  ASSERT_TRUE(s.HeardChimes(2));
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("equal");
  ASSERT_EQ(s.program.WaitForExit(Patience), 0);
  EXPECT_EQ(s.Chimes(), 2);
}

TEST(Window, ADragIsTheOneTapOfWhereItBegan) {
  Session s({"--window"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  ASSERT_TRUE(s.HeardChimes(1));
  // Pressed on the "Q" line, let go on the "I" line: the menu again, not the information.
  auto [qx, qy] = DesktopPointOf(s.Picture(), 215, 203);
  auto [ix, iy] = DesktopPointOf(s.Picture(), 215, 53);
  s.desktop.Drag(qx, qy, ix, iy);
  ASSERT_TRUE(s.HeardChimes(2));
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("equal");
  ASSERT_EQ(s.program.WaitForExit(Patience), 0);
  EXPECT_EQ(s.Chimes(), 2);
}

TEST(Window, UnderTheChildLockOnlyTheParentsKeyLeaves) {
  Session s({"--window", "--child-lock"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  ASSERT_TRUE(s.HeardChimes(1));
  s.desktop.RequestClose(s.window);
  for (const char* key : {"ctrl+Pause", "equal", "F3", "x", "shift+F5", "alt+1"}) s.desktop.Key(key);
  auto [x, y] = DesktopPointOf(s.Picture(), 215, 253);  // the exit's line
  s.desktop.Click(x, y);
  // Still there and reading keys: "q" draws the menu afresh and chimes.
  s.desktop.Key("q");
  ASSERT_TRUE(s.HeardChimes(2));
  EXPECT_FALSE(s.program.WaitForExit(std::chrono::milliseconds(0)).has_value());
  // From the information screen the parent's key leaves at once.
  s.desktop.Key("i");
  ASSERT_TRUE(s.Shows(Shots().info));
  s.desktop.Key("ctrl+alt+shift+q");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  EXPECT_EQ(s.program.Output(), "");
  EXPECT_EQ(s.Chimes(), 2);
}

TEST(Window, KeysWithAltOrCtrlAreNotTypedAsTheirLetterToo) {
  // Alt+Q is 0 and 16, Ctrl+Q is 17: nothing to the menu. Had either also typed "q", the menu
  // would chime once more before the "q" typed after them.
  Session s;
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("alt+q");
  s.desktop.Key("ctrl+q");
  s.desktop.Key("q");
  ASSERT_TRUE(s.HeardChimes(2));
  s.desktop.Key("equal");
  ASSERT_EQ(s.program.WaitForExit(Patience), 0);
  EXPECT_EQ(s.Chimes(), 2);
}

// The libraries the process has mapped now, one a line (/proc/PID/maps).
std::string MappedFiles(pid_t pid) { return ReadAll("/proc/" + std::to_string(pid) + "/maps"); }

// libcups (with GnuTLS, Kerberos and Avahi behind it) is loaded when the first job starts, and
// libpng only for the headless machine's shots: the program at its menu has mapped neither.
// The order form printed from the window still reaches the queue, and then libcups is there.
TEST(Window, LibcupsIsLoadedOnlyWhenTheFirstFormIsPrinted) {
  PrivateScheduler scheduler;
  std::string error;
  ASSERT_TRUE(scheduler.Start(error)) << error;
  ASSERT_EQ(scheduler.Tool({"/usr/sbin/lpadmin", "-p", "Office", "-v", "file:///dev/null", "-m", "raw", "-E"}).status, 0);
  ASSERT_EQ(scheduler.Tool({"/usr/sbin/lpadmin", "-d", "Office"}).status, 0);
  Session s({"--window", "--printer", "cups"}, scheduler.Environment());
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  std::string maps = MappedFiles(s.program.Pid());
  ASSERT_NE(maps.find("libSDL2"), std::string::npos) << maps;
  for (const char* library : {"libcups.so", "libgnutls", "libkrb5", "libpng16"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " at the menu:\n" << maps;

  s.desktop.Key("p");  // the order form, which asks whether to print it
  s.desktop.Key("y");
  ASSERT_TRUE(WaitUntil([&] { return FormProblems(ReadAll(scheduler.SpoolFile(1))).empty(); }, Patience))
      << s.program.Errors() << scheduler.ErrorLog();
  maps = MappedFiles(s.program.Pid());
  EXPECT_NE(maps.find("libcups.so.2"), std::string::npos) << maps;
  EXPECT_EQ(maps.find("libpng16"), std::string::npos) << maps;
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0) << s.program.Errors();
}

TEST(Window, QuickExitKeysEndTheRunWithStatusZero) {
  for (const char* key : {"equal", "F3"}) {
    SCOPED_TRACE(key);
    Session s;
    s.WindowShown();
    ASSERT_TRUE(s.Shows(Shots().menu));
    s.desktop.Key(key);
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
    EXPECT_EQ(s.program.Output(), "");
  }
}

TEST(Window, BreakKeyAndTerminationSignalsEndTheRunAsCtrlBreak) {
  struct Case {
    const char* name;
    std::function<void(Session&)> act;
  };
  const Case cases[] = {
      {"Ctrl+Pause", [](Session& s) { s.desktop.Key("ctrl+Pause"); }},
      {"SIGINT", [](Session& s) { s.program.Signal(SIGINT); }},
      {"SIGTERM", [](Session& s) { s.program.Signal(SIGTERM); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.WindowShown();
    ASSERT_TRUE(s.Shows(Shots().menu));
    c.act(s);
    EXPECT_EQ(s.program.WaitForExit(Patience), 255);
    EXPECT_EQ(s.program.Output(), "^C\r\n");
  }
}

TEST(Window, ClosingTheWindowEndsTheRunWithStatusZeroEvenDuringTheSplash) {
  for (bool atMenu : {true, false}) {
    SCOPED_TRACE(atMenu ? "at the menu" : "during the splash");
    Session s;
    s.WindowShown();
    if (atMenu) {
      ASSERT_TRUE(s.Shows(Shots().menu));
    }
    s.desktop.RequestClose(s.window);
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
    EXPECT_EQ(s.program.Output(), "");
    if (!atMenu) {
      EXPECT_EQ(s.Chimes(), 0);
    }
  }
}

TEST(Window, WithoutAnAudioDeviceTheProgramRunsSilent) {
  Session s({"--window"}, {"SDL_AUDIODRIVER=no-such-driver"});
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("q");
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  const std::string errors = s.program.Errors();
  EXPECT_NE(errors.find("no audio output"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(Window, WithoutADisplayTheRunEndsWithTheAdapterMessage) {
  const std::vector<std::vector<std::string>> settings = {
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"},
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
      {"DISPLAY=:65000", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"},
  };
  for (const auto& env : settings) {
    SCOPED_TRACE(env[0] + " " + env[2]);
    RunningProgram program({ABC_CORNER_EXE}, ScratchFolder("no-display"), EnvironmentWith(env));
    EXPECT_EQ(program.WaitForExit(Patience), 1);
    EXPECT_EQ(program.Output(), " Grpahics System Error:Graphics hardware not detected\r\n");
  }
}

}  // namespace
