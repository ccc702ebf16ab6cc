// The program on a Wayland desktop (sway) as a session's menu starts it: the compositor's own
// window rather than XWayland's, the desktop's shortcuts held in full screen, one copy a
// session, drawn in the output's real pixels, the smallest window passed on, and a seat
// without a keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/harness.h"
#include "wayland_session.h"
#include "window_session.h"

namespace {

using namespace std::chrono_literals;
using namespace window_session;

// The program on a sway desktop of its own, with its sound going to a file; WAYLAND_DEBUG=1
// puts the requests it makes on its standard error.
struct SwaySession {
  NestedSway sway;
  fs::path audio = sway.Folder() / "audio.raw";
  std::unique_ptr<RunningProgram> program;
  fs::path exe = ABC_CORNER_EXE;

  explicit SwaySession(SwayOptions options = {}) : sway(options) {}
  // Starts the program; a setting "DISPLAY=" names the X server sway runs in, which stands in
  // for the session's XWayland.
  RunningProgram& Start(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    program = std::make_unique<RunningProgram>(Command(args), sway.Folder(), Environment(env));
    return *program;
  }

  std::vector<std::string> Command(std::vector<std::string> args) const {
    args.insert(args.begin(), exe.string());
    return sway.AsUser(args);
  }
  std::vector<std::string> Environment(std::vector<std::string> env) {
    for (std::string& setting : env)
      if (setting == "DISPLAY=") setting += sway.Outer().Name();
    env.insert(env.begin(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string()});
    return sway.Environment(env);
  }
  bool HeardChimes(int n) { return HeardChimesIn(audio, n); }
  // The full-screen picture: as large as fits the output, centred.
  WindowPlace FullScreenPicture() {
    const PngImage screen = sway.Capture();
    return PictureIn({0, 0, screen.width, screen.height});
  }
  bool ShowsFullScreen(const PngImage& reference) {
    return WaitUntil([&] { return Likeness(sway.Capture(), FullScreenPicture(), reference) > 0.995; }, Patience);
  }
  // Whether the program asked the compositor for this (a request as WAYLAND_DEBUG writes it).
  bool Asked(const std::string& request) const { return program->Errors().find(request) != std::string::npos; }
  // Closes the window as the desktop does, which is the program's quick exit.
  void Close() { ASSERT_TRUE(sway.Command("[app_id=\"^abc-corner$\"] kill")); }
};

TEST(Wayland, WithAWaylandDisplayTheWindowIsTheCompositorsOwnUnlessTheUserAsksForX) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool onX;
  } cases[] = {
      {"both displays, as a session's menu starts it", {"WAYLAND_DEBUG=1", "DISPLAY="}, false},
      {"the user's SDL_VIDEODRIVER=x11", {"SDL_VIDEODRIVER=x11", "DISPLAY="}, true},
      {"a Wayland display that is not there", {"WAYLAND_DISPLAY=wayland-absent", "DISPLAY="}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwaySession s;
    // A copy of the program under another file name, with its pictures beside it: the app id
    // is the menu entry's all the same.
    s.exe = s.sway.Folder() / "play";
    fs::copy_file(ABC_CORNER_EXE, s.exe);
    CopyPictures(s.sway.Folder());
    RunningProgram& program = s.Start({"--window"}, c.env);
    if (c.onX) {
      EXPECT_TRUE(WaitUntil([&] { return s.sway.Outer().FindWindow("ABC Corner").has_value(); }, Patience))
          << program.Errors();
    } else {
      EXPECT_TRUE(WaitUntil([&] { return s.sway.Command("[app_id=\"^abc-corner$\"] nop"); }, Patience))
          << program.Errors().substr(0, 4000);
      // Named as the menu entry, for the desktop to match the two.
      EXPECT_TRUE(s.Asked("set_app_id(\"abc-corner\")"));
      EXPECT_FALSE(s.sway.Outer().FindWindow("ABC Corner").has_value());
    }
    EXPECT_TRUE(s.HeardChimes(1));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(Patience), 255);
  }
}

// Each of the desktop's shortcuts the program keeps in full screen, as xdotool types it, and as
// the session's shortcuts write it down when they fire.
constexpr std::pair<const char*, const char*> Shortcuts[] = {
    {"alt+Tab", "alt+Tab"}, {"super", "super"}, {"super+d", "super+d"}, {"alt+F4", "alt+F4"}};

TEST(Wayland, InFullScreenTheDesktopsShortcutsReachTheProgramNotTheDesktop) {
  SwaySession s;
  RunningProgram& program = s.Start({}, {"WAYLAND_DEBUG=1", "DISPLAY="});
  ASSERT_TRUE(s.ShowsFullScreen(Shots().menu));
  ASSERT_TRUE(s.HeardChimes(1));
  EXPECT_TRUE(WaitUntil([&] { return s.Asked("inhibit_shortcuts("); }, Patience));
  int chimes = 1;
  for (const auto& [keys, name] : Shortcuts) {
    SCOPED_TRACE(keys);
    s.sway.Key(keys);
    // Q then redraws the menu, which chimes: the keys went to the program, and everything
    // typed before it has been taken.
    s.sway.Key("q");
    ASSERT_TRUE(s.HeardChimes(++chimes));
    ASSERT_FALSE(program.WaitForExit(0ms).has_value());
  }
  s.sway.Key("equal");
  EXPECT_EQ(program.WaitForExit(Patience), 0);
  // Once the program is gone the desktop's shortcuts fire: the first that does is the only one.
  s.sway.Key("super+F12");
  ASSERT_TRUE(WaitUntil([&] { return !s.sway.ShortcutsTaken().empty(); }, Patience));
  EXPECT_EQ(s.sway.ShortcutsTaken(), std::vector<std::string>{"super+F12"});
}

TEST(Wayland, InAWindowTheDesktopsShortcutsWorkAsUsual) {
  SwaySession s;
  RunningProgram& program = s.Start({"--window"}, {"DISPLAY="});
  ASSERT_TRUE(s.HeardChimes(1));
  for (const auto& [keys, name] : Shortcuts) {
    SCOPED_TRACE(keys);
    s.sway.Key(keys);
    const std::string fired = name;
    EXPECT_TRUE(WaitUntil([&] {
      const auto taken = s.sway.ShortcutsTaken();
      return std::find(taken.begin(), taken.end(), fired) != taken.end();
    }, Patience));
  }
  s.Close();
  EXPECT_EQ(program.WaitForExit(Patience), 0);
}

TEST(Wayland, AtScale2TheWindowDrawsInTheOutputsPixelsAndTheOutlinesShowEquallyThick) {
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1600, 900}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    SwayOptions scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.scale = 2;
    SwaySession s(scaled);
    RunningProgram& program = s.Start({}, {"WAYLAND_DEBUG=1"});
    ASSERT_TRUE(s.ShowsFullScreen(Shots().menu));
    EXPECT_TRUE(s.Asked("set_buffer_scale(2)"));
    const PngImage screen = s.sway.Capture();
    ASSERT_EQ(screen.width, width);
    EXPECT_TRUE(MenuOutlinesEvenAndCrisp(screen, s.FullScreenPicture()));
    // A click finds the page's point where it shows: the "I" in the first line's brackets,
    // then anywhere on the information screen, which takes the menu back.
    ASSERT_TRUE(s.HeardChimes(1));
    for (const auto& [x, y, reference] : {std::tuple{215, 53, &Shots().info}, std::tuple{600, 20, &Shots().menu}}) {
      const auto [desktopX, desktopY] = DesktopPointOf(s.FullScreenPicture(), x, y);
      s.sway.Outer().Click(desktopX, desktopY);
      EXPECT_TRUE(s.ShowsFullScreen(*reference));
    }
    s.sway.Key("equal");
    EXPECT_EQ(program.WaitForExit(Patience), 0);
  }
}

TEST(Wayland, TheSmallestWindowIsPassedToTheCompositor) {
  SwaySession s;
  RunningProgram& program = s.Start({"--window"}, {"WAYLAND_DEBUG=1"});
  ASSERT_TRUE(s.HeardChimes(1));
  EXPECT_TRUE(s.Asked("set_min_size(640, 480)"));
  // Made smaller, the window keeps the smallest size (with the compositor's borders).
  ASSERT_TRUE(s.sway.Command("[app_id=\"^abc-corner$\"] resize set 300 200"));
  EXPECT_TRUE(WaitUntil([&] {
    const auto [width, height] = s.sway.SizeOf("abc-corner");
    return width >= 640 && width < 660 && height >= 480 && height < 500;
  }, Patience)) << s.sway.SizeOf("abc-corner").first << " x " << s.sway.SizeOf("abc-corner").second;
  s.Close();
  EXPECT_EQ(program.WaitForExit(Patience), 0);
}

TEST(Wayland, OneCopyASessionWhicheverDisplaysAStartHasAndTheSecondRaisesTheFirst) {
  // "WAYLAND_DISPLAY" is a start without it, with the X display alone.
  struct Case {
    const char* what;
    std::vector<std::string> first, second;
  } cases[] = {
      {"Wayland alone, then both", {}, {"DISPLAY="}},
      {"both, then Wayland alone", {"DISPLAY="}, {}},
      {"both, then X alone", {"DISPLAY="}, {"DISPLAY=", "WAYLAND_DISPLAY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwaySession s;
    RunningProgram& first = s.Start({"--window"}, c.first);
    ASSERT_TRUE(s.HeardChimes(1)) << first.Errors();
    // Another workspace, empty, has the focus.
    ASSERT_TRUE(s.sway.Command("workspace 2"));
    ASSERT_TRUE(WaitUntil([&] { return !s.sway.Focused("abc-corner"); }, Patience));
    RunningProgram second(s.Command({"--window"}), s.sway.Folder(), s.Environment(c.second));
    EXPECT_EQ(second.WaitForExit(Patience), 0);
    const std::string errors = second.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("already running"), std::string::npos) << errors;
    // The first asked to be activated, and the desktop gave it the focus.
    EXPECT_TRUE(WaitUntil([&] { return s.sway.Focused("abc-corner"); }, Patience));
    s.sway.Key("q");
    EXPECT_TRUE(s.HeardChimes(2));
    s.sway.Key("equal");
    EXPECT_EQ(first.WaitForExit(Patience), 0);
  }
}

TEST(Wayland, OnASeatWithATouchScreenAloneTheProgramStartsAndRuns) {
  SwayOptions touchOnly;
  touchOnly.keyboard = false;
  for (const char* option : {"--fullscreen", "--window"}) {
    SCOPED_TRACE(option);
    SwaySession s(touchOnly);
    RunningProgram& program = s.Start({option});
    ASSERT_TRUE(s.HeardChimes(1)) << program.Errors();
    if (std::string(option) == "--fullscreen") {
      EXPECT_TRUE(s.ShowsFullScreen(Shots().menu));
    }
    EXPECT_FALSE(program.WaitForExit(0ms).has_value()) << program.Errors();
    s.Close();
    EXPECT_EQ(program.WaitForExit(Patience), 0) << program.Errors();
  }
}

// SDL cannot start its Wayland video on a compositor without any seat (its process would
// crash): the program says so and shows through X where there is one, or ends as without a
// display.
TEST(Wayland, OnACompositorWithoutASeatTheProgramSaysWhyAndTriesX) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool onX;
  } cases[] = {
      {"with the session's X display", {"DISPLAY="}, true},
      {"without an X display", {}, false},
      {"Wayland asked for by the user", {"DISPLAY=", "SDL_VIDEODRIVER=wayland"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwayOptions seatless;
    seatless.seat = false;
    SwaySession s(seatless);
    RunningProgram& program = s.Start({"--window"}, c.env);
    if (c.onX) {
      EXPECT_TRUE(WaitUntil([&] { return s.sway.Outer().FindWindow("ABC Corner").has_value(); }, Patience))
          << program.Errors();
      EXPECT_TRUE(s.HeardChimes(1));
      program.Signal(SIGTERM);
      EXPECT_EQ(program.WaitForExit(Patience), 255);
    } else {
      // As without any display: the graphics start's error, status 1.
      EXPECT_EQ(program.WaitForExit(Patience), 1);
      EXPECT_NE(program.Output().find("Graphics hardware not detected"), std::string::npos) << program.Output();
    }
    EXPECT_NE(program.Errors().find("the Wayland desktop has no seat"), std::string::npos) << program.Errors();
  }
}

}  // namespace
