// The printer as a file: the form is there whole or not at all. A full disk or a kill part way
// leaves the old form as it was and nothing beside it; a link stays a link; a FIFO or a device
// is written in place.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/services/printer.h"
#include "printing/form_check.h"
#include "printing/run_report.h"
#include "support/harness.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The form as the program prints it.
const std::string& PrintedForm() {
  static const std::string form = [] {
    const fs::path folder = ScratchFolder("printed");
    RunHeadless("p y", folder, {"--printer", (folder / "form.txt").string()});
    return ReadAll(folder / "form.txt");
  }();
  return form;
}

// The program printing "p y" to printer with a limit on the size of any file it writes
// (RLIMIT_FSIZE), as a disk that fills up part way stops it.
RunResult PrintWithAFileSizeLimit(const fs::path& folder, const fs::path& printer, long limitBytes) {
  return RunCommand({"prlimit", "--fsize=" + std::to_string(limitBytes), ABC_CORNER_EXE, "--headless", "--keys",
                     "p y", "--printer", printer.string()},
                    folder);
}

TEST(PrinterFile, AFullDiskEndsTheRunAndLeavesTheOldFormAndNothingNew) {
  ASSERT_EQ(FormProblems(PrintedForm()), "");
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over an old form" : "a new file");
    const fs::path folder = ScratchFolder("full");
    const fs::path printer = folder / "printer" / "form.txt";
    fs::create_directory(printer.parent_path());
    const std::string old = "the last form\r\n";
    if (existed) std::ofstream(printer, std::ios::binary) << old;
    const RunResult run = PrintWithAFileSizeLimit(folder, printer, 1024);  // the form is 2634 bytes
    EXPECT_TRUE(EndedWithReport(run, 159)) << run.errors;  // out of paper
    if (existed)
      EXPECT_EQ(ReadAll(printer), old);
    else
      EXPECT_FALSE(fs::exists(printer));
    EXPECT_EQ(Names(printer.parent_path()), existed ? std::vector<std::string>{"form.txt"} : std::vector<std::string>{})
        << "nothing left beside it";
    // With room enough the same run prints the whole form.
    EXPECT_EQ(PrintWithAFileSizeLimit(folder, printer, 4096).status, 0);
    EXPECT_EQ(ReadAll(printer), PrintedForm());
  }
}

// Prints the first lines of a form of 39 lines to the printer, then the process is killed
// (SIGKILL: nothing of the program's own runs after it).
void PrintPartThenDie(const fs::path& printer, int lines) {
  platform::SetPrinterDestination(printer.string());
  PrinterOpen(platform::ErrorSite::FormOpen);
  for (int line = 0; line < lines; ++line) {
    PrinterWrite("a new line " + std::to_string(line), platform::ErrorSite::FormLine);
    PrinterWriteLn(platform::ErrorSite::FormLineEnd);
  }
  if (lines == 39) PrinterClose(platform::ErrorSite::FormPrinted);
  std::raise(SIGKILL);
}

TEST(PrinterFile, AKillWhilePrintingLeavesTheOldFormOrTheWholeNewOne) {
  // The child is forked as it is ("fast"), so that it prints into this test's own folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  const fs::path folder = ScratchFolder("killed");
  const fs::path printer = folder / "form.txt";
  for (const int lines : {0, 1, 20, 38}) {
    SCOPED_TRACE(std::to_string(lines) + " lines printed");
    std::ofstream(printer, std::ios::binary) << PrintedForm();
    EXPECT_EXIT(PrintPartThenDie(printer, lines), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadAll(printer), PrintedForm()) << "the old form, as it was";
  }
  // Killed once the printer is closed: the whole new form.
  EXPECT_EXIT(PrintPartThenDie(printer, 39), testing::KilledBySignal(SIGKILL), "");
  const std::string form = ReadAll(printer);
  EXPECT_EQ(std::count(form.begin(), form.end(), '\n'), 39);
  EXPECT_TRUE(form.starts_with("a new line 0\r\n")) << form;
  EXPECT_TRUE(form.ends_with("a new line 38\r\n")) << form;
}

TEST(PrinterFile, KeepsTheOldFilesPermissionsAndALinkStaysALink) {
  const fs::path folder = ScratchFolder("kept");
  fs::create_directory(folder / "forms");
  const fs::path target = folder / "forms" / "form.txt", link = folder / "printer";
  std::ofstream(target, std::ios::binary) << "the last form\r\n";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, link);
  const RunResult run = RunHeadless("p y", folder, {"--printer", link.string()});
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(target), PrintedForm());
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(folder / "forms"), std::vector<std::string>{"form.txt"});
}

}  // namespace
