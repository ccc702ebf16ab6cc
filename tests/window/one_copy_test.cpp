// One copy a display, on a real X server: a second start under another name of the same
// display finds the first, and a runtime folder too long for the lock's socket runs without
// the lock rather than put a socket elsewhere.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/harness.h"
#include "window_session.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using namespace window_session;

// The menu's chime in a sound file: 491 Hz then 516 Hz.
bool ChimedInto(const fs::path& audio) {
  std::error_code error;
  if (!fs::exists(audio, error)) return false;
  const auto tones = audio_analysis::FindTones(audio_analysis::ReadFloatSamples(audio), 48000);
  for (std::size_t i = 0; i + 1 < tones.size(); ++i)
    if (std::fabs(tones[i].hz - 491) < 2 && std::fabs(tones[i + 1].hz - 516) < 2) return true;
  return false;
}

TEST(OneCopy, TheSameDisplayUnderAnotherNameFindsTheFirstCopy) {
  Session s({"--window"}, {}, true);
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  const std::string number = s.desktop.Name().substr(1);  // the first has ":N"
  for (const std::string& name : {"unix:" + number, "unix:" + number + ".0", ":" + number + ".0"}) {
    SCOPED_TRACE(name);
    RunningProgram second(s.Command({"--window"}), s.folder, s.Environment({"DISPLAY=" + name}));
    EXPECT_EQ(second.WaitForExit(Patience), 0);
    EXPECT_NE(second.Errors().find("already running"), std::string::npos) << second.Errors();
  }
  s.desktop.Key("q");  // the first runs on as it was
  EXPECT_TRUE(s.HeardChimes(2));
  s.desktop.Key("equal");
  EXPECT_EQ(s.program.WaitForExit(Patience), 0);
}

TEST(OneCopy, ARuntimeFolderTooLongForTheSocketRunsWithoutTheLock) {
  const fs::path folder = ScratchFolder("long-runtime");
  const fs::path runtime = folder / ("run-" + std::string(100, 'x'));  // its socket's path is over 108 bytes
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const std::string warning = "the path is too long for a socket: a second copy would not be noticed";
  Session s({"--window"}, {"XDG_RUNTIME_DIR=" + runtime.string()});
  s.WindowShown();
  ASSERT_TRUE(s.Shows(Shots().menu));
  EXPECT_NE(s.program.Errors().find(warning), std::string::npos) << s.program.Errors();
  // A second copy runs too, to its menu, rather than wait for an answer that never comes.
  const fs::path secondAudio = folder / "second.raw";
  RunningProgram second(s.Command({"--window"}), folder,
                        s.Environment({"XDG_RUNTIME_DIR=" + runtime.string(), "SDL_DISKAUDIOFILE=" + secondAudio.string()}));
  EXPECT_TRUE(WaitUntil([&] { return ChimedInto(secondAudio); }, Patience)) << second.Errors();
  EXPECT_NE(second.Errors().find(warning), std::string::npos) << second.Errors();
  EXPECT_EQ(second.Errors().find("already running"), std::string::npos) << second.Errors();
  // No socket was made anywhere, in the runtime folder or beside it.
  for (const fs::path& under : {folder, s.folder})
    for (const auto& entry : fs::recursive_directory_iterator(under))
      EXPECT_FALSE(entry.is_socket()) << entry.path();
  second.Signal(SIGTERM);
  s.program.Signal(SIGTERM);
  EXPECT_TRUE(second.WaitForExit(Patience).has_value());
  EXPECT_TRUE(s.program.WaitForExit(Patience).has_value());
}

}  // namespace
