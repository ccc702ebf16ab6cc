// Under the child lock a runtime error, whatever its cause, writes its report as ever and
// starts the program again from its title; without the lock it ends the run as it always did.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// A working folder with the pictures, changed by the case.
fs::path PicturesWith(const std::function<void(const fs::path&)>& change) {
  const fs::path folder = ScratchFolder("restart");
  for (const auto& entry : fs::directory_iterator(PicturesFolder()))
    fs::copy_file(entry.path(), folder / entry.path().filename());
  change(folder);
  return folder;
}

void CutShort(const fs::path& card) { fs::resize_file(card, 1000); }

struct Fault {
  const char* what;
  std::function<void(const fs::path&)> prepare;
  std::function<std::vector<std::string>(const fs::path&)> args;
  const char* keys;  // from the menu to the error
  int code;
};

std::vector<std::string> PrinterIn(const fs::path& folder, const char* name) {
  return {"--printer", (folder / name).string()};
}

const Fault Faults[] = {
    {"a printer in no folder", [](const fs::path&) {}, [](const fs::path& f) { return PrinterIn(f, "gone/prn"); },
     "p y", 3},
    {"a printer pipe nobody reads", [](const fs::path& f) { mkfifo((f / "prn").c_str(), 0644); },
     [](const fs::path& f) { return PrinterIn(f, "prn"); }, "p y", 152},
    {"a card cut short", [](const fs::path& f) { CutShort(f / "g.GRF"); },
     [](const fs::path& f) { return PrinterIn(f, "prn.txt"); }, "a", 100},
    {"a card missing", [](const fs::path& f) { fs::remove(f / "7.GRF"); },
     [](const fs::path& f) { return PrinterIn(f, "prn.txt"); }, "n", 2},
};

// The menu's chime has a 516 Hz note; none of these runs plays another tune that has one.
TEST(Restart, UnderTheLockAnyRuntimeErrorStartsTheProgramAgain) {
  for (const Fault& f : Faults) {
    SCOPED_TRACE(f.what);
    const fs::path folder = PicturesWith(f.prepare);
    const std::string report = "Runtime error " + std::string(f.code < 100 ? "0" : "") +
                               std::string(f.code < 10 ? "0" : "") + std::to_string(f.code) + " at ";
    // Without the lock the run ends with the error, as it always has.
    RunResult open = RunHeadless(f.keys, folder, f.args(folder));
    EXPECT_EQ(open.status, f.code) << open.errors;
    ASSERT_FALSE(open.trace.empty());
    EXPECT_EQ(open.trace.back().what, "exit " + std::to_string(f.code));
    EXPECT_NE(open.output.find(report), std::string::npos) << open.output;

    // Under the lock: the report, the title for its two seconds, the menu, which still works,
    // and only the parent's key ends the run, with the farewell.
    std::vector<std::string> args = f.args(folder);
    args.push_back("--child-lock");
    RunResult locked = RunHeadless(std::string(f.keys) + " +100 <Shot> q", folder, args);
    EXPECT_EQ(locked.status, 0) << locked.errors;
    ASSERT_FALSE(locked.trace.empty());
    EXPECT_EQ(locked.trace.back().what, "stop") << locked.TraceText();
    RunResult parent = RunHeadless(std::string(f.keys) + " <Ctrl+Alt+Shift+Q>", folder, args);
    EXPECT_EQ(parent.status, 0) << parent.errors;
    ASSERT_FALSE(parent.trace.empty());
    EXPECT_EQ(parent.trace.back().what, "exit 0");
    EXPECT_GT(parent.trace.back().time, locked.trace.back().time) << "after the farewell";
    EXPECT_NE(locked.output.find(report), std::string::npos) << locked.output;
    EXPECT_EQ(locked.MenuChimes(), 3) << "the first menu, the menu after the title, and after q";
    // The title is shown again: its red notice line.
    const PngImage title = locked.Shot("0003.png");
    int red = 0;
    for (int x = 0; x < 640; ++x) red += ColorIndex(title.At(x, 190)) == 4 || ColorIndex(title.At(x, 200)) == 4;
    EXPECT_GT(red, 50) << "the title's notice";
    // The title's two seconds: the menu after the error chimes 1950 ms after it.
    const uint64_t failed = open.trace.back().time;
    const auto chimes = locked.Events("sound 516");
    ASSERT_GE(chimes.size(), 2u);
    EXPECT_GE(chimes[1].time, failed + 1950);
    EXPECT_LE(chimes[1].time, failed + 2100);
  }
}

// Again and again: each start after an error holds no more memory or files than the first.
TEST(Restart, AfterManyRestartsNothingIsHeldOver) {
  const fs::path folder = PicturesWith([](const fs::path& f) { CutShort(f / "g.GRF"); });
  std::string keys;
  for (int i = 0; i < 30; ++i) keys += "a p y ";
  RunResult run = RunHeadless(keys + "<Ctrl+Alt+Shift+Q>", folder,
                              {"--child-lock", "--print-delay", "0", "--printer", (folder / "gone" / "prn").string()},
                              {"ABC_CORNER_TRACE_RESOURCES=1"});
  EXPECT_EQ(run.status, 0) << run.errors;
  int reports = 0;
  for (auto at = run.output.find("Runtime error"); at != std::string::npos; at = run.output.find("Runtime error", at + 1))
    ++reports;
  EXPECT_EQ(reports, 60);
  const std::regex line("resources heap ([0-9]+) files ([0-9]+) printer (open|closed)");
  const auto resources = run.Events("resources");
  ASSERT_GT(resources.size(), 60u);
  std::smatch first;
  ASSERT_TRUE(std::regex_match(resources.front().what, first, line));
  for (const TraceEvent& e : resources) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(e.what, m, line)) << e.what;
    EXPECT_EQ(m[1], "0") << "heap held at " << e.time;
    EXPECT_EQ(m[2], first[2]) << "files open at " << e.time;
    EXPECT_EQ(m[3], "closed") << "at " << e.time;
  }
}

// The quick suite's short form of the long random runs: a child at the keyboard of a machine
// with no printer at all presses P and Y among other keys, and the run never ends.
TEST(Restart, UnderTheLockWithNoPrinterAtAllKeysNeverEndTheRun) {
  const fs::path folder = ScratchFolder("no-printer");
  std::string keys;
  const char* others[] = {"a", "s", "q", "n", "o", "q", "=", "x", "<F3>", "<Ctrl+Break>", "l", "1", "q", "i", "c"};
  for (int i = 0; i < 40; ++i) keys += std::string("p y ") + others[i % 15] + " " + others[(i * 7) % 15] + " ";
  RunResult run = RunHeadless(keys, PicturesFolder(), {"--child-lock", "--printer", "cups"},
                              {"CUPS_SERVER=" + (folder / "no-server.sock").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().what, "stop");
  EXPECT_NE(run.output.find("Runtime error 152"), std::string::npos) << run.output;
}

}  // namespace
