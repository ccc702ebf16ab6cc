// The printed form's bytes on a file printer, and how printer failures end the run: the
// runtime's report on standard output and the error number as exit status.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "printing/form_check.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Console(const RunResult& run, const std::string& text) {
  for (const TraceEvent& e : run.Events("console "))
    if (e.what == "console \"" + text + "\"") return true;
  return false;
}

TEST(PrintedForm, IsTheTabledFormLineByLine) {
  fs::path folder = ScratchFolder("form");
  auto run = RunHeadless("p y", folder, {"--printer", (folder / "form.txt").string()});
  ASSERT_EQ(run.status, 0) << run.output << run.TraceText();
  EXPECT_EQ(FormProblems(FileText(folder / "form.txt")), "");
}

TEST(PrintedForm, TheCheckFindsAFormThatIsOffByOneSpace) {
  fs::path folder = ScratchFolder("form");
  auto run = RunHeadless("p y", folder, {"--printer", (folder / "form.txt").string()});
  std::string form = FileText(folder / "form.txt");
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
  // Two visits that print, then one that does not: the device is opened for writing and
  // created each time, so what is left is what the last visit wrote.
  fs::path folder = ScratchFolder("again");
  fs::path form = folder / "form.txt";
  auto run = RunHeadless("p y p y", folder, {"--printer", form.string()});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(FormProblems(FileText(form)), "");
  run = RunHeadless("p n", folder, {"--printer", form.string()});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(FileText(form), "");
}

struct Failure {
  const char* name;
  std::string destination;  // a path; "{}" stands for the test's folder
  const char* keys;
  int status;                // 0: no failure, the menu waits again
  bool beforeTheQuestion;    // the failure is at the open, in text mode
};

void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }

class PrinterFailure : public testing::TestWithParam<Failure> {};

TEST_P(PrinterFailure, EndsTheRunWithTheReport) {
  const Failure& f = GetParam();
  fs::path folder = ScratchFolder("failure");
  std::string destination = f.destination;
  if (auto at = destination.find("{}"); at != std::string::npos)
    destination.replace(at, 2, folder.string());
  auto run = RunHeadless(f.keys, folder, {"--printer", destination});
  EXPECT_EQ(run.status, f.status) << run.output << run.TraceText();
  if (f.status == 0) {
    EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(run.Events("wait").size(), 3u) << run.TraceText();
    return;
  }
  char number[4];
  std::snprintf(number, sizeof number, "%03d", f.status);
  std::regex report(std::string("Runtime error ") + number + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  EXPECT_TRUE(std::regex_search(run.output, report)) << run.output;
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
                    Failure{"UnderAFile", "/dev/null/form.txt", "p y", 3, true}),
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
  EXPECT_EQ(run.status, c.status) << run.output << run.TraceText();
  if (c.status != 0)
    EXPECT_TRUE(std::regex_search(run.output, std::regex("Runtime error 152 at "))) << run.output;
  else
    EXPECT_EQ(run.Events("wait").size(), 3u) << run.TraceText();
}

INSTANTIATE_TEST_SUITE_P(
    Cups, NoScheduler,
    testing::Values(CupsUnreachable{"DefaultYes", nullptr, "p y", 152},
                    CupsUnreachable{"DefaultNo", nullptr, "p n", 0},
                    CupsUnreachable{"NamedYes", "cups:Office", "p y", 152},
                    CupsUnreachable{"NamedNo", "cups:Office", "p <Esc>", 0}),
    [](const testing::TestParamInfo<CupsUnreachable>& param) { return std::string(param.param.name); });

TEST(PrinterSetting, TheEnvironmentChoosesThePrinterAndTheCommandLineWins) {
  fs::path folder = ScratchFolder("setting");
  auto run = RunHeadless("p y", folder, {}, {"ABC_CORNER_PRINTER=" + (folder / "env.txt").string()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(FormProblems(FileText(folder / "env.txt")), "");
  run = RunHeadless("p y", folder, {"--printer", (folder / "arg.txt").string()},
                    {"ABC_CORNER_PRINTER=/dev/full"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(FormProblems(FileText(folder / "arg.txt")), "");
}

}  // namespace
