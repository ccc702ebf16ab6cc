// Every way a run ends: at once on a termination signal, wherever the program is (starting up
// against a display that never answers, waiting on a print server that never answers, in a
// song, in the farewell), and always with the speaker brought to rest without a click. Also
// how the sound keeps its rests and notes when the audio output's clock runs slow.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <future>
#include <string>
#include <thread>

#include "audio_analysis.h"
#include "platform/audio/speaker_wave.h"
#include "support/harness.h"
#include "support/silent_server.h"
#include "window_session.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using namespace window_session;

// How soon a signalled run must be over here: long before anything the program waits on would
// end it (the next key read, a print server's time limit, a song's end). How close it comes to
// the 100 ms it is built for is measured by bench/signal_end_bench, not timed in a test.
constexpr auto SignalEnd = 1s;

struct Signalled {
  int signal;
  const char* name;
};
constexpr Signalled TerminationSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

// Signals the program and measures how soon it has exited; its status.
std::optional<int> SignalAndTime(RunningProgram& program, int signal, std::chrono::milliseconds& took) {
  const auto sent = std::chrono::steady_clock::now();
  program.Signal(signal);
  std::optional<int> status = program.WaitForExit(10s);
  took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  return status;
}

TEST(Ends, ASignalEndsTheRunAtOnceWhileTheDisplayNeverAnswersAtStartUp) {
  for (const Signalled& s : TerminationSignals) {
    SCOPED_TRACE(s.name);
    const fs::path folder = ScratchFolder("silent-x");
    // An X server's socket for a display number of its own, where X clients look first.
    const int display = 5000 + static_cast<int>(getpid() % 4000);
    SilentServer server("/tmp/.X11-unix/X" + std::to_string(display), true);
    fs::create_directories(folder / "run");
    RunningProgram program({ABC_CORNER_EXE, "--window"}, folder,
                           EnvironmentWith({"DISPLAY=:" + std::to_string(display), "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY",
                                            "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + (folder / "run").string()}));
    ASSERT_TRUE(WaitUntil([&] { return server.Accepted() > 0; }, Patience)) << program.Errors();
    std::this_thread::sleep_for(200ms);  // well into its wait for the answer
    ASSERT_FALSE(program.WaitForExit(0ms).has_value()) << program.Errors();
    std::chrono::milliseconds took{};
    EXPECT_EQ(SignalAndTime(program, s.signal, took), 255);
    EXPECT_LE(took, SignalEnd);
    EXPECT_EQ(program.Output(), "^C\r\n");
  }
}

TEST(Ends, ASignalEndsTheRunAtOnceWhileAPrintServerNeverAnswers) {
  for (const Signalled& s : TerminationSignals) {
    SCOPED_TRACE(s.name);
    const fs::path folder = ScratchFolder("silent-cups");
    SilentServer server(folder / "cups-socket");
    const fs::path trace = folder / "trace";
    RunningProgram program({ABC_CORNER_EXE, "--headless", "--keys", "p y", "--trace", trace.string()}, folder,
                           EnvironmentWith({"CUPS_SERVER=" + server.Path().string(), "ABC_CORNER_PRINTER"}));
    ASSERT_TRUE(WaitUntil([&] { return server.Accepted() > 0; }, Patience)) << program.Errors();
    std::this_thread::sleep_for(200ms);
    ASSERT_FALSE(program.WaitForExit(0ms).has_value()) << program.Errors();
    std::chrono::milliseconds took{};
    EXPECT_EQ(SignalAndTime(program, s.signal, took), 255);
    EXPECT_LE(took, SignalEnd);
    // The trace ends as a break ends it: the echo, then the exit.
    const std::vector<TraceEvent> events = ReadTrace(trace);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 3].what, "console \"^C\"");
    EXPECT_EQ(events.back().what, "exit 255");
    const std::string output = program.Output();
    EXPECT_EQ(output.substr(output.size() - std::min<std::size_t>(4, output.size())), "^C\r\n") << output;
  }
}

// Whether the recording ends at rest without a click: over its last 5 ms the wave stays under
// a line falling to zero at its end (a note cut off, or a silence step, stands far above it).
::testing::AssertionResult EndsAtRest(const std::vector<float>& samples) {
  constexpr int Fade = platform::SpeakerWave::FadeSamples;
  if (samples.size() < Fade) return ::testing::AssertionFailure() << "only " << samples.size() << " samples";
  for (int j = 0; j < Fade; ++j) {
    const float v = std::fabs(samples[samples.size() - 1 - j]);
    const double bound = 1.2 * platform::SpeakerAmplitude * (j + 1) / Fade + 1e-4;
    if (v > bound)
      return ::testing::AssertionFailure() << "at " << j << " samples before the end the wave is at " << v;
  }
  return ::testing::AssertionSuccess();
}

// The first sing-along song (sing-along corner, then 1), heard for a moment.
void IntoTheSong(Session& s) {
  s.WindowShown();
  ASSERT_TRUE(s.HeardChimes(1));
  s.desktop.Key("l");
  ASSERT_TRUE(s.HeardChimes(1));
  s.desktop.Key("1");
  ASSERT_TRUE(WaitUntil([&] { return s.Tones().size() >= 6; }, Patience));
}

TEST(Ends, ASignalEndsTheRunAtOnceInASongAndInTheFarewellWithTheSpeakerAtRest) {
  for (bool farewell : {false, true})
    for (const Signalled& sig : TerminationSignals) {
      SCOPED_TRACE(std::string(sig.name) + (farewell ? " in the farewell" : " in a song"));
      Session s({"--window"}, {}, false, 1024, 768, std::vector<std::string>{});
      if (farewell) {
        s.WindowShown();
        ASSERT_TRUE(s.HeardChimes(1));
        s.desktop.Key("x");
        ASSERT_TRUE(WaitUntil([&] { return s.Tones().size() >= 6; }, Patience));
      } else {
        IntoTheSong(s);
      }
      std::chrono::milliseconds took{};
      EXPECT_EQ(SignalAndTime(s.program, sig.signal, took), 255);
      EXPECT_LE(took, SignalEnd);
      EXPECT_TRUE(EndsAtRest(audio_analysis::ReadFloatSamples(s.audio)));
    }
}

// The X server going away in the middle of a song (a kiosk's session ending) ends the run with
// a line that says so, status 1 and the speaker at rest.
TEST(Ends, TheDisplayGoingAwayEndsTheRunWithALineAndTheSpeakerAtRest) {
  Session s({"--window"}, {}, false, 1024, 768, std::vector<std::string>{});
  IntoTheSong(s);
  s.desktop.StopServer();
  EXPECT_EQ(s.program.WaitForExit(Patience), 1);
  EXPECT_NE(s.program.Errors().find("abc-corner: the display went away\n"), std::string::npos) << s.program.Errors();
  EXPECT_TRUE(EndsAtRest(audio_analysis::ReadFloatSamples(s.audio)));
}

// One way out, taken in a session of its own on a desktop of its own; its exit status.
struct WayOut {
  const char* name;
  std::vector<std::string> picturesLeftOut;
  std::function<void(Session&)> take;
  int status;
};

void InTheMenu(Session& s) {
  s.WindowShown();
  ASSERT_TRUE(s.HeardChimes(1));
}

constexpr const char* FarewellWay = "X and the farewell";

const WayOut WaysOut[] = {
    {"the quick exit key =", {}, [](Session& s) { InTheMenu(s); s.desktop.Key("equal"); }, 0},
    {"F3", {}, [](Session& s) { InTheMenu(s); s.desktop.Key("F3"); }, 0},
    {FarewellWay, {}, [](Session& s) { InTheMenu(s); s.desktop.Key("x"); }, 0},
    {"closing the window mid-note", {}, [](Session& s) { IntoTheSong(s); s.desktop.RequestClose(s.window); }, 0},
    {"another program destroying the window mid-note", {},
     [](Session& s) { IntoTheSong(s); s.desktop.Destroy(s.window); }, 0},
    {"another program destroying the window in the menu", {},
     [](Session& s) { InTheMenu(s); s.desktop.Destroy(s.window); }, 0},
    {"Ctrl+Break mid-note", {}, [](Session& s) { IntoTheSong(s); s.desktop.Key("ctrl+Pause"); }, 255},
    {"SIGTERM", {}, [](Session& s) { IntoTheSong(s); s.program.Signal(SIGTERM); }, 255},
    {"SIGHUP", {}, [](Session& s) { IntoTheSong(s); s.program.Signal(SIGHUP); }, 255},
    {"SIGINT", {}, [](Session& s) { IntoTheSong(s); s.program.Signal(SIGINT); }, 255},
    // The rhyme's second verse ends on a note held through the load of the third verse's card,
    // which is missing: runtime error 2 while the note sounds.
    {"a runtime error mid-note", {"stiks.GRF"},
     [](Session& s) {
       InTheMenu(s);
       s.desktop.Key("n");
       ASSERT_TRUE(s.HeardChimes(1));
       s.desktop.Key("o");
       // Started as from the desktop, the run shows its error in a box, until its OK.
       std::optional<unsigned long> box;
       ASSERT_TRUE(WaitUntil([&] { return (box = s.desktop.FindWindow(ErrorBoxTitle)).has_value(); }, Patience));
       const auto [x, y] = ErrorBoxButton(s.desktop.PlaceOf(*box));
       s.desktop.Click(x, y);
     },
     2},
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class EveryWayOut : public ::testing::TestWithParam<WayOut> {};

// The processors this process may run on (as taskset or a CI machine's limit leaves them).
int ProcessorsForThisProcess() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs the program to its end that way as many times, each on a desktop of its own, and checks
// that every run ended with the way's status and its recording at rest.
void EndsAtRestEveryTime(const WayOut& way, int runs) {
  struct Outcome {
    std::optional<int> status;
    bool ended = false;
    ::testing::AssertionResult atRest = ::testing::AssertionFailure() << "not run";
    std::string errors;
  };
  auto run = [&way] {
    Outcome outcome;
    try {
      Session s({"--window"}, {}, false, 1024, 768, way.picturesLeftOut);
      way.take(s);
      outcome.status = s.program.WaitForExit(Patience);
      outcome.errors = s.program.Errors();
      if (outcome.status) outcome.atRest = EndsAtRest(audio_analysis::ReadFloatSamples(s.audio));
    } catch (const std::exception& e) {
      outcome.errors = std::string("the run failed: ") + e.what();
    }
    return outcome;
  };
  // Side by side, as many at once as there are processors for them: the end is bounded in real
  // time, and windows with their servers crowding two processors starve each other as no
  // family's computer would, cutting a fade at the bound (seen with twenty at once, and once
  // with four on two).
  const int atOnce = ProcessorsForThisProcess();
  for (int first = 0; first < runs; first += atOnce) {
    std::vector<std::future<Outcome>> started;
    for (int i = first; i < std::min(runs, first + atOnce); ++i) started.push_back(std::async(std::launch::async, run));
    for (std::size_t k = 0; k < started.size(); ++k) {
      SCOPED_TRACE("run " + std::to_string(first + static_cast<int>(k) + 1));
      Outcome outcome = started[k].get();
      EXPECT_EQ(outcome.status, way.status) << outcome.errors;
      EXPECT_TRUE(outcome.atRest);
      EXPECT_EQ(outcome.errors.find("X Error"), std::string::npos) << outcome.errors;
    }
  }
}

TEST_P(EveryWayOut, EndsTheRecordingAtRest) { EndsAtRestEveryTime(GetParam(), 1); }

// The same twenty times over, for confidence that no run of many cuts the end short (make soak).
class SoakEveryWayOut : public EveryWayOut {};

TEST_P(SoakEveryWayOut, EndsTheRecordingAtRestInEveryOneOfTwentyRuns) { EndsAtRestEveryTime(GetParam(), 20); }

std::string WayOutName(const ::testing::TestParamInfo<WayOut>& test) {
  std::string name;
  for (char c : std::string(test.param.name))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

// In the quick suite X and the farewell is taken by the slow audio clock's test below, which
// checks its end as these do: the farewell plays for some twenty seconds.
std::vector<WayOut> QuickWaysOut() {
  std::vector<WayOut> ways;
  for (const WayOut& way : WaysOut)
    if (std::string(way.name) != FarewellWay) ways.push_back(way);
  return ways;
}

INSTANTIATE_TEST_SUITE_P(Ends, EveryWayOut, ::testing::ValuesIn(QuickWaysOut()), WayOutName);
INSTANTIATE_TEST_SUITE_P(Ends, SoakEveryWayOut, ::testing::ValuesIn(WaysOut), WayOutName);

// SDL's disk audio output consumes samples a little slower than real time. The farewell, as
// recorded, against the same run on the headless machine: every stretch of notes (notes that
// follow each other at once, whose boundaries lie within a half period of a pitch) exactly as
// long, every rest within 2 ms of its length and none of 150 ms shorter than 140 ms.
// This is also the quick suite's run of the way out by X and the farewell: it ends at rest.
TEST(Ends, OnASlowAudioClockNotesKeepTheirLengthsAndRestsMoveByTwoMillisecondsAtMost) {
  Session s;
  s.WindowShown();
  ASSERT_TRUE(s.HeardChimes(1));
  s.desktop.Key("x");
  ASSERT_EQ(s.program.WaitForExit(Patience), 0);
  EXPECT_TRUE(EndsAtRest(audio_analysis::ReadFloatSamples(s.audio)));
  EXPECT_EQ(s.program.Errors().find("X Error"), std::string::npos) << s.program.Errors();

  struct Stretch {
    double start, end;  // ms
  };
  // Sounds that follow each other at once make one stretch.
  auto add = [](std::vector<Stretch>& stretches, double start, double end) {
    if (end <= start) return;
    if (!stretches.empty() && start - stretches.back().end < 0.5)
      stretches.back().end = end;
    else
      stretches.push_back({start, end});
  };
  std::vector<Stretch> recorded, expected;
  for (const auto& tone : s.Tones()) add(recorded, tone.start / 48.0, tone.end / 48.0);
  const RunResult reference = RunHeadless("x", ScratchFolder("farewell"));
  ASSERT_EQ(reference.status, 0);
  double soundFrom = -1;
  for (const TraceEvent& e : reference.trace) {
    if (e.what.rfind("sound ", 0) == 0 && soundFrom < 0) soundFrom = static_cast<double>(e.time);
    if (e.what == "nosound") {
      add(expected, soundFrom, static_cast<double>(e.time));
      soundFrom = -1;
    }
  }
  ASSERT_EQ(recorded.size(), expected.size());
  ASSERT_GT(expected.size(), 10u);
  // The first is the menu's chime, before the key; the rests come after it.
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE("stretch " + std::to_string(i));
    EXPECT_NEAR(recorded[i].end - recorded[i].start, expected[i].end - expected[i].start, 0.1);
    if (i >= 2) {
      const double rest = recorded[i].start - recorded[i - 1].end;
      const double meant = expected[i].start - expected[i - 1].end;
      EXPECT_NEAR(rest, meant, 2.05);
      if (meant == 150) {
        EXPECT_GE(rest, 140);
      }
    }
  }
}

}  // namespace
