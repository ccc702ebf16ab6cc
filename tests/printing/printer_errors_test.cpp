// The printed form's bytes on a file printer, and how printer failures end the run: the
// runtime's report on standard output and the error number as exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "printing/form_check.h"
#include "printing/run_report.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/silent_server.h"

namespace fs = std::filesystem;

namespace {

bool Console(const RunResult& run, const std::string& text) {
  for (const TraceEvent& e : run.Events("console "))
    if (e.what == "console \"" + text + "\"") return true;
  return false;
}

TEST(PrintedForm, IsTheTabledFormLineByLine) {
  fs::path folder = ScratchFolder("form");
  auto run = RunHeadless("p y", folder, {"--printer", (folder / "form.txt").string()});
  ASSERT_EQ(run.status, 0) << run.output << run.TraceText();
  EXPECT_EQ(FormProblems(ReadAll(folder / "form.txt")), "");
}

TEST(PrintedForm, TheCheckFindsAFormThatIsOffByOneSpace) {
  fs::path folder = ScratchFolder("form");
  auto run = RunHeadless("p y", folder, {"--printer", (folder / "form.txt").string()});
  std::string form = ReadAll(folder / "form.txt");
  ASSERT_EQ(FormProblems(form), "");
  std::size_t quelpix = form.find("QUELPIX");
  ASSERT_NE(quelpix, std::string::npos);
  std::string shifted = form;
  shifted.erase(quelpix - 1, 1);
  shifted.insert(quelpix + 10, " ");  // the same length, the product code a column to the left
  EXPECT_NE(FormProblems(shifted), "");
  EXPECT_NE(FormProblems(form.substr(0, form.size() - 2)), "");
}

TEST(PrintedForm, APrinterOpenedAgainStartsAfresh) {
  // Two visits that print: the file is emptied by each visit's first write, so what is left
  // is the last visit's form, whatever the file held before.
  fs::path folder = ScratchFolder("again");
  fs::path form = folder / "form.txt";
  std::ofstream(form, std::ios::binary) << std::string(10000, 'x');
  auto run = RunHeadless("p y p y", folder, {"--printer", form.string()});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(FormProblems(ReadAll(form)), "");
}

TEST(PrintedForm, AVisitThatPrintsNothingLeavesAnExistingFileAsItWas) {
  fs::path folder = ScratchFolder("kept");
  fs::path kept = folder / "letter.txt";
  for (const char* keys : {"p n", "p <Esc>", "p n p N"}) {
    std::ofstream(kept, std::ios::binary) << "precious\n";
    auto run = RunHeadless(keys, folder, {"--printer", kept.string()});
    ASSERT_EQ(run.status, 0) << keys << run.output;
    EXPECT_EQ(ReadAll(kept), "precious\n") << keys;
  }
  // A file that was not there is not made, nor anything beside it: not while the question
  // waits, nor on N.
  const fs::path fresh = folder / "fresh";
  fs::create_directory(fresh);
  for (const char* keys : {"p", "p n"}) {
    auto run = RunHeadless(keys, folder, {"--printer", (fresh / "new.txt").string()});
    ASSERT_EQ(run.status, 0) << keys;
    EXPECT_TRUE(fs::is_empty(fresh)) << keys;
  }
}

struct Failure {
  const char* name;
  std::string destination;  // a path; "{}" stands for the test's folder
  const char* keys;
  int status;                // 0: no failure, the menu waits again
  bool beforeTheQuestion;    // the failure is at the open, in text mode
  enum { Path, Fifo, AbsentDevice } node = Path;  // what the test makes at the destination first
};

void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }

class PrinterFailure : public testing::TestWithParam<Failure> {};

TEST_P(PrinterFailure, EndsTheRunWithTheReport) {
  const Failure& f = GetParam();
  fs::path folder = ScratchFolder("failure");
  std::string destination = f.destination;
  if (auto at = destination.find("{}"); at != std::string::npos)
    destination.replace(at, 2, folder.string());
  if (f.node == Failure::Fifo) {
    ASSERT_EQ(mkfifo(destination.c_str(), 0644), 0);  // that no one reads
  } else if (f.node == Failure::AbsentDevice && mknod(destination.c_str(), S_IFCHR | 0644, makedev(240, 0)) != 0) {
    GTEST_SKIP() << "making a device node needs root";  // 240: a number no driver takes
  }
  std::error_code ignored;
  const fs::file_type type = fs::status(destination, ignored).type();
  auto run = RunHeadless(f.keys, folder, {"--printer", destination});
  // A device, FIFO or folder is written in place, never replaced by a file.
  EXPECT_EQ(fs::status(destination, ignored).type(), type);
  if (f.status == 0) {
    EXPECT_EQ(run.status, 0) << run.output << run.TraceText();
    EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(run.Events("wait").size(), 3u) << run.TraceText();
    return;
  }
  EXPECT_TRUE(EndedWithReport(run, f.status));
  // Where it failed: at the open the question is never asked and the screen is still text;
  // at a write graphics is already on again for the printing.
  EXPECT_TRUE(Console(run, "please be sure that your printer is ready..."));
  EXPECT_EQ(Console(run, "Do you wish to Continue Y / N"), !f.beforeTheQuestion);
  auto modes = run.Events("mode");
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.back().what, f.beforeTheQuestion ? "mode text" : "mode graphics");
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, PrinterFailure,
    testing::Values(Failure{"FullDevice", "/dev/full", "p y", 159, false},
                    Failure{"FullDeviceAnsweredNo", "/dev/full", "p n", 0, false},
                    Failure{"MissingFolder", "{}/no such folder/form.txt", "p y", 3, true},
                    Failure{"MissingFolderAnsweredNo", "{}/no such folder/form.txt", "p n", 3, true},
                    Failure{"AFolder", "{}", "p y", 5, true},
                    Failure{"UnderAFile", "/dev/null/form.txt", "p y", 3, true},
                    Failure{"AFifoThatNoOneReads", "{}/fifo", "p y", 152, false, Failure::Fifo},
                    Failure{"AFifoThatNoOneReadsAnsweredNo", "{}/fifo", "p n", 0, false, Failure::Fifo},
                    Failure{"ADeviceThatIsNotThere", "{}/lp0", "p y", 152, false, Failure::AbsentDevice},
                    Failure{"ADeviceThatIsNotThereAnsweredNo", "{}/lp0", "p n", 0, false, Failure::AbsentDevice}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.name); });

struct CupsUnreachable {
  const char* name;
  const char* destination;  // nullptr: no setting at all, the default
  const char* keys;
  int status;
};

void PrintTo(const CupsUnreachable& c, std::ostream* out) { *out << c.name; }

class NoScheduler : public testing::TestWithParam<CupsUnreachable> {};

TEST_P(NoScheduler, IsANotReadyPrinterOnlyWhenTheFormIsPrinted) {
  const CupsUnreachable& c = GetParam();
  fs::path folder = ScratchFolder("noscheduler");
  std::vector<std::string> args;
  if (c.destination != nullptr) args = {"--printer", c.destination};
  auto run = RunHeadless(c.keys, folder, args,
                         {"CUPS_SERVER=" + (folder / "no-cupsd.sock").string(),
                          "HOME=" + folder.string(), "ABC_CORNER_PRINTER"});
  if (c.status != 0) {
    EXPECT_TRUE(EndedWithReport(run, c.status));
  } else {
    EXPECT_EQ(run.status, 0) << run.output << run.TraceText();
    EXPECT_EQ(run.Events("wait").size(), 3u) << run.TraceText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cups, NoScheduler,
    testing::Values(CupsUnreachable{"DefaultYes", nullptr, "p y", 152},
                    CupsUnreachable{"DefaultNo", nullptr, "p n", 0},
                    CupsUnreachable{"EmptySettingYes", "", "p y", 152},
                    CupsUnreachable{"EmptySettingNo", "", "p n", 0},
                    CupsUnreachable{"NamedYes", "cups:Office", "p y", 152},
                    CupsUnreachable{"NamedNo", "cups:Office", "p <Esc>", 0}),
    [](const testing::TestParamInfo<CupsUnreachable>& param) { return std::string(param.param.name); });

TEST(SilentScheduler, IsANotReadyPrinterOnceThePrintersTimeIsUp) {
  fs::path folder = ScratchFolder("silent");
  SilentServer server(folder / "cupsd.sock");
  std::vector<std::string> env = {"CUPS_SERVER=" + (folder / "cupsd.sock").string(), "HOME=" + folder.string(),
                                  "ABC_CORNER_PRINTER", "ABC_CORNER_PRINTER_TIMEOUT_MS=300"};
  const auto started = std::chrono::steady_clock::now();
  auto run = RunHeadless("p y", folder, {}, env);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(EndedWithReport(run, 152));
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().what, "exit 152");
  EXPECT_LT(took, std::chrono::seconds(20)) << "the time of the setting, not the default 30 s";
  // Answered no, the server is never asked.
  run = RunHeadless("p n", folder, {}, env);
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(PrinterSetting, TheEnvironmentChoosesThePrinterAndTheCommandLineWins) {
  fs::path folder = ScratchFolder("setting");
  auto run = RunHeadless("p y", folder, {}, {"ABC_CORNER_PRINTER=" + (folder / "env.txt").string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(FormProblems(ReadAll(folder / "env.txt")), "");
  run = RunHeadless("p y", folder, {"--printer", (folder / "arg.txt").string()},
                    {"ABC_CORNER_PRINTER=/dev/full"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(FormProblems(ReadAll(folder / "arg.txt")), "");
}

}  // namespace
