// The program on a desktop as a parent meets it: full screen keeps the keyboard from the
// desktop's shortcuts, a window leaves the desktop alone, one copy at a time, the volume, and
// even pixels at any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>

#include "audio_analysis.h"
#include "support/harness.h"
#include "window_session.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using namespace window_session;

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Full screen as the child has it: the window manager shows it full screen and not hidden, it
// is the active window, and the keyboard is held by the program.
::testing::AssertionResult KeepsTheDesktop(Session& s) {
  const auto state = s.desktop.WindowState(s.window);
  if (!Has(state, "_NET_WM_STATE_FULLSCREEN") || Has(state, "_NET_WM_STATE_HIDDEN"))
    return ::testing::AssertionFailure() << "the window is not full screen and shown";
  if (s.desktop.ActiveWindow() != s.window) return ::testing::AssertionFailure() << "another window is active";
  if (!s.desktop.KeyboardHeldByAnother()) return ::testing::AssertionFailure() << "the keyboard is free";
  return ::testing::AssertionSuccess();
}

TEST(Desktop, InFullScreenTheDesktopsShortcutsNeitherHideTheWindowNorReachTheWindowManager) {
  Session s({}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  ASSERT_TRUE(s.HeardChimes(1));
  ASSERT_TRUE(WaitUntil([&] { return KeepsTheDesktop(s); }, Patience)) << KeepsTheDesktop(s).message();
  int chimes = 1;
  for (const char* keys : {"alt+Tab", "super", "super+d", "alt+F4", "ctrl+w", "alt+Escape", "ctrl+alt+Left",
                           "ctrl+alt+Right", "ctrl+alt+Up", "ctrl+alt+Down", "super+Tab"}) {
    SCOPED_TRACE(keys);
    s.desktop.Key(keys);
    // Q then redraws the menu, which chimes: the keys went to the program, and everything
    // typed before it has been taken.
    s.desktop.Key("q");
    ASSERT_TRUE(s.HeardChimes(++chimes));
    EXPECT_TRUE(KeepsTheDesktop(s));
    ASSERT_FALSE(s.program.WaitForExit(0ms).has_value());
  }
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Desktop, AWindowThatPopsUpOverTheFullScreenDoesNotKeepTheKeys) {
  Session s({}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  ASSERT_TRUE(s.HeardChimes(1));
  ASSERT_TRUE(WaitUntil([&] { return KeepsTheDesktop(s); }, Patience)) << KeepsTheDesktop(s).message();
  for (int popup = 1; popup <= 2; ++popup) {
    SCOPED_TRACE(popup);
    s.desktop.PopUp();
    EXPECT_TRUE(WaitUntil([&] { return KeepsTheDesktop(s); }, 10s)) << KeepsTheDesktop(s).message();
    s.desktop.Key("q");
    EXPECT_TRUE(s.HeardChimes(1 + popup));
  }
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

// Another client holding the keyboard at the moment the full screen gets the focus (a desktop
// handling a shortcut, or the test's own look at who holds it) does not leave the child's
// full screen without it: the window takes the keyboard once it is free.
TEST(Desktop, TheFullScreenTakesTheKeyboardOnceAnotherClientLetsItGo) {
  bool held = false;
  Session s({}, {}, true, 1024, 768, std::nullopt, [&](VirtualDesktop& desktop) { held = desktop.HoldTheKeyboard(); });
  ASSERT_TRUE(held);
  s.WindowShown();
  // The menu comes after the title's two seconds, long after the window got the focus.
  ASSERT_TRUE(s.Shows(Shots().menu));
  ASSERT_TRUE(WaitUntil([&] { return s.desktop.ActiveWindow() == s.window; }, Patience));
  s.desktop.LetGoOfTheKeyboard();
  EXPECT_TRUE(WaitUntil([&] { return KeepsTheDesktop(s); }, 5s)) << KeepsTheDesktop(s).message();
  s.desktop.Key("q");
  EXPECT_TRUE(s.HeardChimes(2));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Desktop, InAWindowTheDesktopBehavesAsUsual) {
  Session s({"--window"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  EXPECT_FALSE(s.desktop.KeyboardHeldByAnother());
  // The window manager's Alt+F4 closes it, and closing the window is the quick exit.
  s.desktop.Key("alt+F4");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Desktop, AfterF11TheWindowGivesTheKeyboardBackAndF11TakesItAgain) {
  Session s({}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  ASSERT_TRUE(WaitUntil([&] { return KeepsTheDesktop(s); }, Patience)) << KeepsTheDesktop(s).message();
  s.desktop.Key("F11");
  EXPECT_TRUE(WaitUntil([&] { return !s.desktop.KeyboardHeldByAnother(); }, Patience));
  // The next key goes to the active window: wait until the window manager has made the window
  // a window again and given it the focus back.
  EXPECT_TRUE(WaitUntil([&] {
    return !Has(s.desktop.WindowState(s.window), "_NET_WM_STATE_FULLSCREEN") && s.desktop.ActiveWindow() == s.window;
  }, Patience));
  s.desktop.Key("F11");
  EXPECT_TRUE(WaitUntil([&] { return KeepsTheDesktop(s); }, Patience)) << KeepsTheDesktop(s).message();
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Desktop, UnderTheChildLockF11DoesNotLeaveFullScreenButEntersIt) {
  // Leaving full screen would hand the child the desktop, so F11 does nothing there; a window
  // the parent opened still goes full screen with F11, and then stays so.
  for (bool window : {false, true}) {
    SCOPED_TRACE(window ? "opened as a window" : "opened full screen");
    std::vector<std::string> options = {"--child-lock"};
    if (window) options.push_back("--window");
    Session s(options, {}, true);
    s.WindowShown();
    ASSERT_TRUE(s.Shows(Shots().menu));
    ASSERT_TRUE(s.HeardChimes(1));
    if (window) {
      EXPECT_FALSE(s.desktop.KeyboardHeldByAnother());
      s.desktop.Key("F11");
    }
    ASSERT_TRUE(WaitUntil([&] { return KeepsTheDesktop(s); }, Patience)) << KeepsTheDesktop(s).message();
    s.desktop.Key("F11");
    s.desktop.Key("q");  // taken after the F11: the menu chimes again
    ASSERT_TRUE(s.HeardChimes(2));
    EXPECT_TRUE(KeepsTheDesktop(s));
    s.desktop.Key("i");  // away from the menu the parent's key is the quick exit, not the farewell
    ASSERT_TRUE(s.Shows(Shots().info));
    s.desktop.Key("ctrl+alt+shift+q");
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
}

TEST(Desktop, TheWindowCannotBeMadeSmallerThan640By480) {
  Session s({"--window"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  auto atLeastTheSmallest = [&] {
    const WindowPlace place = s.desktop.PlaceOf(s.window);
    return place.width >= 640 && place.height >= 480;
  };
  // Too low: once the new width is there, the height comes back to 480.
  s.desktop.Resize(s.window, 800, 400);
  ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width == 800; }, Patience));
  EXPECT_TRUE(WaitUntil(atLeastTheSmallest, Patience));
  // Too small both ways: once the width has changed, both come back.
  s.desktop.Resize(s.window, 300, 200);
  ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width != 800; }, Patience));
  EXPECT_TRUE(WaitUntil(atLeastTheSmallest, Patience));
  s.desktop.Key("q");  // the program goes on as before
  ASSERT_TRUE(s.HeardChimes(2));
  EXPECT_TRUE(atLeastTheSmallest());
  EXPECT_TRUE(s.Shows(Shots().menu));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

// The menu entry's actions, each as its Exec line says (the options after the program), from
// the entry the package installs.
std::map<std::string, std::vector<std::string>> MenuEntryActions() {
  std::ifstream in(fs::path(ABC_SOURCE_DIR) / "data" / "abc-corner.desktop.in");
  std::map<std::string, std::vector<std::string>> actions;
  std::string line, group;
  while (std::getline(in, line)) {
    if (line.starts_with("[")) group = line;
    if (!group.starts_with("[Desktop Action ") || !line.starts_with("Exec=")) continue;
    std::istringstream words(line.substr(5));
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    args.erase(args.begin());  // the program
    actions[group.substr(16, group.size() - 17)] = args;
  }
  return actions;
}

TEST(Desktop, TheMenuEntrysActionsPlayWithTheChildLockAndInAWindow) {
  auto actions = MenuEntryActions();
  ASSERT_EQ(actions.size(), 2u);
  {
    // In a window titled as the menu entry names the program, which the desktop may close.
    Session s(actions["window"], {}, true);
    s.WindowShown();  // found by its title, "ABC Corner"
    ASSERT_TRUE(s.Shows(Shots().menu));
    const WindowPlace place = s.desktop.PlaceOf(s.window);
    EXPECT_LT(place.width, 1024);
    EXPECT_LT(place.height, 768);
    const auto state = s.desktop.WindowState(s.window);
    EXPECT_EQ(std::count(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN"), 0);
    s.desktop.RequestClose(s.window);
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
  {
    // Full screen under the lock: closing the window does nothing, the parent's key leaves.
    Session s(actions["child-lock"], {}, true);
    s.WindowShown();
    ASSERT_TRUE(s.Shows(Shots().menu));
    ASSERT_TRUE(s.HeardChimes(1));
    const auto state = s.desktop.WindowState(s.window);
    EXPECT_EQ(std::count(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN"), 1);
    s.desktop.RequestClose(s.window);
    s.desktop.Key("q");
    ASSERT_TRUE(s.HeardChimes(2));
    EXPECT_FALSE(s.program.WaitForExit(std::chrono::milliseconds(0)).has_value());
    s.desktop.Key("i");
    ASSERT_TRUE(s.Shows(Shots().info));
    s.desktop.Key("ctrl+alt+shift+q");
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
}

// A runtime error of a run started from the desktop, where nobody reads standard output: the
// report and what it means in a box, until a key or its OK; then the run ends with its status.
TEST(Desktop, ARuntimeErrorShowsInABoxUntilAKeyOrItsButton) {
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "a key" : "its button");
    Session s({"--window"}, {}, true, 1024, 768, std::vector<std::string>{"7.GRF"});
    s.WindowShown();
    ASSERT_TRUE(s.HeardChimes(1));
    s.desktop.Key("n");  // the number board, whose 7 card is missing
    std::optional<unsigned long> box;
    ASSERT_TRUE(WaitUntil([&] { return (box = s.desktop.FindWindow(ErrorBoxTitle)).has_value(); }, Patience));
    EXPECT_EQ(s.program.Output().substr(0, 18), "Runtime error 002 ") << "the report as ever";
    // The box stays for the parent: the run has not ended.
    EXPECT_FALSE(s.program.WaitForExit(std::chrono::milliseconds(1000)).has_value());
    const WindowPlace place = s.desktop.PlaceOf(*box);
    const PngImage screen = s.desktop.Capture();
    int dark = 0, light = 0;
    for (int y = place.y; y < place.y + place.height; ++y)
      for (int x = place.x; x < place.x + place.width; ++x) {
        const Rgb8 c = DesktopPixel(screen, x, y);
        dark += c == Rgb8{0, 0, 0};
        light += c == Rgb8{255, 255, 255};
      }
    EXPECT_GT(dark, 2000) << "its lines of text";
    EXPECT_GT(light, dark) << "on white";
    if (byKey) {
      ASSERT_TRUE(WaitUntil([&] { return s.desktop.ActiveWindow() == *box; }, Patience));
      s.desktop.Key("Return");
    } else {
      const auto [x, y] = ErrorBoxButton(place);
      s.desktop.Click(x, y);
    }
    EXPECT_EQ(s.program.WaitForExit(Patience), 2);
  }
}

// Under the child lock the error is only written down and the program starts again: no box.
TEST(Desktop, UnderTheChildLockARuntimeErrorShowsNoBoxAndThePlayGoesOn) {
  Session s({"--window", "--child-lock"}, {}, true, 1024, 768, std::vector<std::string>{"7.GRF"});
  s.WindowShown();
  ASSERT_TRUE(s.HeardChimes(1));
  s.desktop.Key("n");
  ASSERT_TRUE(WaitUntil([&] { return s.program.Output().find("Runtime error 002") != std::string::npos; }, Patience));
  ASSERT_TRUE(s.HeardChimes(2)) << "the menu again after the title";
  EXPECT_FALSE(s.desktop.FindWindow(ErrorBoxTitle).has_value());
  EXPECT_FALSE(s.program.WaitForExit(std::chrono::milliseconds(0)).has_value());
  // The parent's key still leaves: at once from the information screen (from the menu it would
  // say goodbye first).
  s.desktop.Key("i");
  ASSERT_TRUE(s.Shows(Shots().info));
  s.desktop.Key("ctrl+alt+shift+q");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

// With nobody there, the box goes after a minute and the run ends with its status.
TEST(SoakDesktop, ARuntimeErrorsBoxGoesAfterAMinute) {
  Session s({"--window"}, {}, true, 1024, 768, std::vector<std::string>{"7.GRF"});
  s.WindowShown();
  ASSERT_TRUE(s.HeardChimes(1));
  s.desktop.Key("n");
  ASSERT_TRUE(WaitUntil([&] { return s.desktop.FindWindow(ErrorBoxTitle).has_value(); }, Patience));
  const auto shown = std::chrono::steady_clock::now();
  EXPECT_EQ(s.program.WaitForExit(std::chrono::seconds(90)), 2);
  const auto waited = std::chrono::steady_clock::now() - shown;
  EXPECT_GE(waited, std::chrono::seconds(58));
  EXPECT_LE(waited, std::chrono::seconds(75));
}

TEST(Desktop, ASecondStartOnTheSameDisplayRaisesTheFirstAndEnds) {
  Session s({"--window"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  // Another window on top, with the focus.
  const unsigned long popup = s.desktop.PopUp();
  ASSERT_TRUE(WaitUntil([&] { return s.desktop.ActiveWindow() == popup; }, Patience));
  RunningProgram second(s.Command({"--window"}), s.folder, s.Environment({}));
  EXPECT_EQ(second.WaitForExit(Patience), 0);
  const std::string errors = second.Errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("already running"), std::string::npos) << errors;
  EXPECT_TRUE(WaitUntil([&] { return s.desktop.ActiveWindow() == s.window; }, Patience));
  // The first runs on as it was.
  s.desktop.Key("q");
  EXPECT_TRUE(s.HeardChimes(2));
  // On another display, or in the harness, a copy runs beside it.
  EXPECT_EQ(RunHeadless("=", s.folder).status, 0);
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(Desktop, OfCopiesStartedAllAtOnceExactlyOneRuns) {
  VirtualDesktop desktop;
  const fs::path folder = ScratchFolder("at-once");
  fs::create_directories(folder / "run");
  const auto env = EnvironmentWith({"DISPLAY=" + desktop.Name(), "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY",
                                    "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + (folder / "run").string()});
  std::vector<std::unique_ptr<RunningProgram>> copies;
  for (int i = 0; i < 4; ++i)
    copies.push_back(std::make_unique<RunningProgram>(std::vector<std::string>{ABC_CORNER_EXE, "--window"}, folder, env));
  // All but one end with status 0; the one left shows its window and runs on.
  std::vector<std::optional<int>> statuses(copies.size());
  auto ended = [&] {
    int count = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
      if (!statuses[i]) statuses[i] = copies[i]->WaitForExit(0ms);
      if (statuses[i]) ++count;
    }
    return count;
  };
  ASSERT_TRUE(WaitUntil([&] { return ended() == 3; }, Patience));
  EXPECT_TRUE(WaitUntil([&] { return desktop.FindWindow("ABC Corner").has_value(); }, Patience));
  EXPECT_EQ(ended(), 3);
  for (std::size_t i = 0; i < copies.size(); ++i)
    if (statuses[i]) {
      EXPECT_EQ(*statuses[i], 0) << copies[i]->Errors();
    }
}

// The level of the menu's first chime note in the recording, as RMS.
double ChimeLevel(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  Session s(args, env);
  s.WindowShown();
  if (!s.HeardChimes(1)) return -1;
  s.desktop.Key("equal");
  s.program.WaitForExit(Patience);
  const std::vector<float> samples = audio_analysis::ReadFloatSamples(s.audio);
  const auto tones = audio_analysis::FindTones(samples, 48000);
  if (tones.empty()) return -1;
  // The middle of the note, clear of its edges.
  const auto first = static_cast<std::size_t>(tones[0].start + 200), last = static_cast<std::size_t>(tones[0].end - 200);
  double sum = 0;
  for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(last - first));
}

TEST(Desktop, TheVolumeSetsTheLevelInProportionAndIsComfortableByDefault) {
  const double byDefault = ChimeLevel({"--window"});
  EXPECT_NEAR(20 * std::log10(byDefault), -20.0, 1.0);
  const double full = ChimeLevel({"--window", "--volume", "100"});
  EXPECT_NEAR(ChimeLevel({"--window", "--volume", "25"}) / full, 0.25, 0.01);
  EXPECT_NEAR(ChimeLevel({"--window"}, {"ABC_CORNER_VOLUME=10"}) / full, 0.10, 0.01);
  // The option wins over the setting.
  EXPECT_NEAR(ChimeLevel({"--window", "--volume", "50"}, {"ABC_CORNER_VOLUME=10"}) / full, 0.5, 0.01);
}

TEST(Desktop, AtVolumeZeroNoAudioOutputIsOpened) {
  for (const auto& [args, env] : {std::pair<std::vector<std::string>, std::vector<std::string>>{{"--window", "--volume", "0"}, {}},
                                  {{"--window"}, {"ABC_CORNER_VOLUME=0"}}}) {
    Session s(args, env);
    s.WindowShown();
    ASSERT_TRUE(s.Shows(Shots().menu));
    s.desktop.Key("q");
    EXPECT_TRUE(s.Shows(Shots().menu));
    s.desktop.Key("equal");
    EXPECT_EQ(s.program.WaitForExit(Patience), 0);
    EXPECT_FALSE(fs::exists(s.audio));  // the disk driver was never opened
    EXPECT_EQ(s.program.Errors(), "");
  }
}

TEST(Desktop, AVolumeThatIsNotAWholeNumberFrom0To100IsRefused) {
  const fs::path folder = ScratchFolder("bad-volume");
  for (const std::string bad : {"101", "-1", "abc", "", "5x", "1000", "+5", " 7"}) {
    SCOPED_TRACE("\"" + bad + "\"");
    for (bool asSetting : {false, true}) {
      RunResult run = asSetting ? RunCommand({ABC_CORNER_EXE, "--headless", "--keys", "="}, folder, {"ABC_CORNER_VOLUME=" + bad})
                          : RunCommand({ABC_CORNER_EXE, "--headless", "--volume", bad, "--keys", "="}, folder);
      if (asSetting && bad.empty()) {
        EXPECT_EQ(run.status, 0);  // an empty setting is no setting
        continue;
      }
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.errors.find("0 to 100"), std::string::npos) << run.errors;
    }
  }
}

// The light each of the menu's three outlines (1-pixel lines of the page) gives off across
// its thickness, full screen at sizes where the page's pixels are 2.25 x 3.09 and
// 1.875 x 2.57 screen pixels.
TEST(Desktop, EveryOneOfTheMenusOutlinesShowsEquallyThickAtNonIntegerSizes) {
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1600, 900}}) {
  SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
  Session s({}, {}, true, width, height);
  s.WindowShown();
  ASSERT_TRUE(WaitUntil([&] { return s.desktop.PlaceOf(s.window).width == width; }, Patience));
  ASSERT_TRUE(s.Shows(Shots().menu));
  const PngImage screen = s.desktop.Capture();
  const WindowPlace picture = s.Picture();
  ASSERT_EQ(picture.width, height * 4 / 3);
  EXPECT_TRUE(MenuOutlinesEvenAndCrisp(screen, picture));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
  }
}

}  // namespace
