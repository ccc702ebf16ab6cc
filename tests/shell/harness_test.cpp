// The headless harness itself: shots, the trace, timed keys and the stop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/harness.h"
#include "support/process.h"

namespace {

TEST(Harness, StopsWhenTheScriptIsUsedUp) {
  RunResult run = RunHeadless("q", ScratchFolder("stop"));
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().what, "stop");
  EXPECT_TRUE(std::filesystem::exists(run.shots / "0002.png"));
  EXPECT_TRUE(std::filesystem::exists(run.shots / "last.png"));
  EXPECT_TRUE(run.Shot("last.png").pixels == run.Shot("0002.png").pixels);
}

TEST(Harness, ShotsAndWaitsAreNumberedTogether) {
  RunResult run = RunHeadless("+10 <Shot> q <Shot> =", ScratchFolder("numbering"));
  std::vector<std::string> names;
  for (const TraceEvent& e : run.Events("shot ")) names.push_back(e.what.substr(5));
  EXPECT_EQ(names, (std::vector<std::string>{"0001.png", "0002.png", "0003.png", "0004.png", "last.png"}));
  EXPECT_EQ(run.Events("shot 0001.png")[0].time, 10u) << "the timed shot during the splash";
}

TEST(Harness, TimedKeysCountFromThePreviousToken) {
  RunResult run = RunHeadless("q +1000 q +5 =", ScratchFolder("timed"));
  auto keys = run.Events("key");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].time, 2040u) << "typed at the first wait, after the splash and one chime";
  EXPECT_EQ(keys[1].time, 3040u);
  EXPECT_EQ(keys[2].time, 3045u);
  EXPECT_EQ(keys[2].what, "key 61");
}

TEST(Harness, ExtendedKeysAreTracedWithBothCodes) {
  RunResult run = RunHeadless("<F3>", ScratchFolder("ext"));
  ASSERT_EQ(run.Events("key").size(), 1u);
  EXPECT_EQ(run.Events("key")[0].what, "key 0 61");
}

TEST(Harness, TheLastShotAfterTheExitIsTheTextScreen) {
  RunResult run = RunHeadless("=", ScratchFolder("text-shot"));
  PngImage last = run.Shot("last.png");
  for (const Rgb8& p : last.pixels) ASSERT_EQ(p, (Rgb8{0, 0, 0}));
}

TEST(Harness, ABadScriptIsRefusedBeforeTheRun) {
  RunResult run = RunHeadless("<Nonsense>", ScratchFolder("bad-script"));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("<Nonsense>"), std::string::npos);
  EXPECT_TRUE(run.trace.empty());
}

TEST(Harness, KeysFromAFileFollowThoseOfTheCommandLine) {
  std::filesystem::path dir = ScratchFolder("keys-file");
  std::ofstream(dir / "keys.txt") << "q\nq <PgDn>\n=\n";
  RunResult run = RunCommand({ABC_CORNER_EXE, "--headless", "--keys", "q", "--keys-file", (dir / "keys.txt").string(),
                              "--keys", "q",
                              "--trace", (dir / "trace.txt").string()},
                             dir);
  EXPECT_EQ(run.status, 0);
  std::ifstream trace(dir / "trace.txt");
  std::string line;
  int chimes = 0;
  while (std::getline(trace, line)) chimes += line.ends_with("sound 516");
  EXPECT_EQ(chimes, 5) << "the first pass and one for each of q, q, q and PgDn; the last q is never typed";
  // A script as long as a script file may be is taken whole: its last key ends the run.
  std::ofstream(dir / "long.txt") << std::string((1 << 20) - 1, ' ') << "=";
  RunResult longest = RunCommand({ABC_CORNER_EXE, "--headless", "--keys-file", (dir / "long.txt").string(), "--trace",
                                  (dir / "long-trace.txt").string()},
                                 dir);
  EXPECT_EQ(longest.status, 0) << longest.errors;
  EXPECT_EQ(ReadTrace(dir / "long-trace.txt").back().what, "exit 0");
  RunResult missing = RunCommand({ABC_CORNER_EXE, "--headless", "--keys-file", (dir / "none.txt").string()}, dir);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("none.txt"), std::string::npos);
}

// What the harness cannot use is refused before the run, or when it finds out, with one line
// on standard error and status 2: never taken silently, never waited on.
struct BadArgument {
  const char* name;
  std::vector<std::string> args;  // "{}" stands for the test's folder
  std::function<void(const std::filesystem::path&)> prepare;
  const char* says;  // what the line names
};

void PrintTo(const BadArgument& b, std::ostream* out) { *out << b.name; }

class HarnessRefuses : public testing::TestWithParam<BadArgument> {};

TEST_P(HarnessRefuses, WithOneLineAndStatusTwo) {
  const BadArgument& b = GetParam();
  std::filesystem::path dir = ScratchFolder("bad-argument");
  if (b.prepare) b.prepare(dir);
  std::vector<std::string> argv = {ABC_CORNER_EXE, "--headless", "--keys", "q ="};
  for (std::string arg : b.args) {
    if (auto at = arg.find("{}"); at != std::string::npos) arg.replace(at, 2, dir.string());
    argv.push_back(arg);
  }
  RunResult run = RunCommand(argv, dir);
  EXPECT_EQ(run.status, 2) << run.output << run.errors;
  EXPECT_TRUE(run.errors.starts_with("abc-corner: ")) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find(b.says), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, HarnessRefuses,
    testing::Values(
        BadArgument{"KeysFileIsAFolder", {"--keys-file", "{}"}, nullptr, "key script"},
        BadArgument{"KeysFileIsAFifo", {"--keys-file", "{}/keys"},
                    [](const std::filesystem::path& dir) { mkfifo((dir / "keys").c_str(), 0644); }, "keys"},
        BadArgument{"KeysFileIsADevice", {"--keys-file", "/dev/zero"}, nullptr, "/dev/zero"},
        BadArgument{"KeysFileIsMissing", {"--keys-file", "{}/none.txt"}, nullptr, "none.txt"},
        BadArgument{"KeysFileIsTooLong", {"--keys-file", "{}/long.txt"},
                    [](const std::filesystem::path& dir) {
                      std::ofstream(dir / "long.txt") << std::string((1 << 20) - 1, ' ') << "= ";
                    },
                    "long.txt: longer than 1048576 bytes"},
        BadArgument{"ShotsUnderAFile", {"--shots", "{}/file/shots"},
                    [](const std::filesystem::path& dir) { std::ofstream(dir / "file") << "x"; }, "file/shots"},
        BadArgument{"ShotsIsAFile", {"--shots", "{}/file"},
                    [](const std::filesystem::path& dir) { std::ofstream(dir / "file") << "x"; }, "not a folder"},
        BadArgument{"TraceInAMissingFolder", {"--trace", "{}/none/trace.txt"}, nullptr, "none/trace.txt"},
        BadArgument{"TraceIsAFolder", {"--trace", "{}"}, nullptr, "Is a directory"},
        BadArgument{"TraceIsAFifoThatNoOneReads", {"--trace", "{}/trace"},
                    [](const std::filesystem::path& dir) { mkfifo((dir / "trace").c_str(), 0644); }, "no one reads"},
        BadArgument{"TraceOnAFullDevice", {"--trace", "/dev/full"}, nullptr, "/dev/full"}),
    [](const testing::TestParamInfo<BadArgument>& param) { return std::string(param.param.name); });

// The test support's own bound: a program that hangs is killed at its time, and the run says
// so, before ctest's time for the test is up.
TEST(Harness, AProgramStillRunningAtItsTimeIsKilledAndSaysSo) {
  RunResult run = RunCommand({"/bin/sleep", "100"}, ScratchFolder("hung"), {}, std::chrono::seconds(1));
  EXPECT_EQ(run.status, -1);  // not sleep's own 0: it was ended
  EXPECT_NE(run.errors.find("still running after 1 s: killed"), std::string::npos) << run.errors;
}

TEST(Harness, AShotsFolderThatIsMissingIsMade) {
  std::filesystem::path dir = ScratchFolder("new-shots");
  RunResult run = RunCommand({ABC_CORNER_EXE, "--headless", "--keys", "q =", "--shots", (dir / "a/b").string()}, dir);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(dir / "a/b/0001.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "a/b/last.png"));
}

// A shot that cannot be written whole (here: over a limit on the size of any file, as a full
// disk would stop it) ends the run with status 2 and a line, as the trace does, and leaves the
// shot of that name as it was: never a shot cut short, never a run that passes without its shots.
TEST(Harness, AShotThatCannotBeWrittenEndsTheRunAndLeavesTheOldShot) {
  const std::filesystem::path dir = ScratchFolder("full-shots");
  const std::vector<std::string> harness = {ABC_CORNER_EXE, "--headless", "--keys", "a q", "--shots", dir.string()};
  ASSERT_EQ(RunCommand(harness, PicturesFolder()).status, 0);
  const std::vector<std::string> names = {"0001.png", "0002.png", "0003.png", "last.png"};
  auto namesThere = [&] {
    std::vector<std::string> there;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) there.push_back(entry.path().filename());
    std::sort(there.begin(), there.end());
    return there;
  };
  ASSERT_EQ(namesThere(), names);
  const std::string menu = ReadAll(dir / "0001.png"), board = ReadAll(dir / "0002.png");
  ASSERT_LT(menu.size(), 16384u);
  ASSERT_GT(board.size(), 16384u);
  for (const std::string& name : names) std::ofstream(dir / name) << "an old shot";
  std::vector<std::string> limited = {"prlimit", "--fsize=16384"};
  limited.insert(limited.end(), harness.begin(), harness.end());
  const RunResult run = RunCommand(limited, PicturesFolder());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("abc-corner: a shot cannot be written, the run ends: " + (dir / "0002.png").string() +
                            ": File too large"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadAll(dir / "0001.png"), menu) << "the shot that fits is written whole";
  for (const char* name : {"0002.png", "0003.png", "last.png"}) EXPECT_EQ(ReadAll(dir / name), "an old shot") << name;
  EXPECT_EQ(namesThere(), names) << "nothing left beside them";
}

TEST(Harness, ProgramTimeIsTheVirtualClockAfterATimedKey) {
  // X two milliseconds after the menu's wait: the farewell's 50 ms start from the key.
  RunResult run = RunHeadless("+2042 x", ScratchFolder("timed-exit"));
  ASSERT_EQ(run.Events("key").size(), 1u);
  EXPECT_EQ(run.Events("key")[0].time, 2042u);
  uint64_t firstNote = 0;
  for (const TraceEvent& e : run.Events("sound "))
    if (e.time >= 2042 && firstNote == 0) firstNote = e.time;
  EXPECT_EQ(firstNote, 2042u + 50) << run.TraceText();
  // And the trace never runs backwards.
  RunResult later = RunHeadless("+2041 i +1 <Shot> a", ScratchFolder("monotonic"));
  for (std::size_t i = 1; i < later.trace.size(); ++i)
    EXPECT_GE(later.trace[i].time, later.trace[i - 1].time) << later.trace[i].what;
}

}  // namespace
