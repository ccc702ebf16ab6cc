// Runs that end: the runtime error report, its exit codes, start-up failures and Ctrl-Break.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/services/files.h"
#include "platform/services/runtime.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// Starts the probe program in a scratch folder as a separate process, because the operations
// tested here end the process that calls them. Probe collects the exit status and output, and
// ExpectReport checks both against a runtime error number. Two tests call the formatting and errno
// mapping directly. The others set up files or pick a scenario, then compare what the probe left
// behind.
RunResult Probe(const std::vector<std::string>& args, const fs::path& cwd) {
  std::vector<std::string> argv = {PLATFORM_PROBE};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, cwd);
}

// The report alone: "Runtime error NNN at SSSS:OOOO." and CR LF.
void ExpectReport(const RunResult& run, int code) {
  EXPECT_EQ(run.status, code) << run.output << run.errors;
  char prefix[32];
  // The number is padded to three digits, as in "Runtime error 002 at ", which takes 22 bytes with
  // its terminator and fits the buffer.
  std::snprintf(prefix, sizeof prefix, "Runtime error %03d at ", code);
  EXPECT_TRUE(std::regex_match(run.output, std::regex(std::string(prefix) + "[0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << "output: [" << run.output << "]";
}

TEST(RuntimeErrorReport, Format) {
  EXPECT_EQ(platform::RuntimeErrorReport(2, 0x1A2B, 0x3C), "Runtime error 002 at 1A2B:003C.\r\n");
  EXPECT_EQ(platform::RuntimeErrorReport(203, 0, 0xFFFF), "Runtime error 203 at 0000:FFFF.\r\n");
  // Segment and offset are each cut to their low 16 bits: 0xABCDE prints as BCDE and 0x12345 as
  // 2345.
  EXPECT_EQ(platform::RuntimeErrorReport(255, 0xABCDE, 0x12345), "Runtime error 255 at BCDE:2345.\r\n");
}

TEST(RuntimeErrorNumbers, FromTheOperatingSystem) {
  struct Case {
    int err, code;
  };
  for (Case c : {Case{ENOENT, 2}, Case{ENOTDIR, 3}, Case{EMFILE, 4}, Case{ENFILE, 4}, Case{EACCES, 5},
                 Case{EISDIR, 5}, Case{EIO, 100}})
    EXPECT_EQ(platform::RuntimeErrorForErrno(c.err), c.code) << "errno " << c.err;
}

TEST(FailingFiles, EndTheRunWithTheirNumbers) {
  fs::path dir = ScratchFolder("files");
  // One byte short of the 3046 that the probe reads, so the open succeeds and the read fails with
  // 100.
  std::ofstream(dir / "short.GRF") << std::string(3045, 'x');
  std::ofstream(dir / "whole.grf") << std::string(3046, 'x');
  fs::create_directory(dir / "folder.GRF");
  fs::create_directory(dir / "locked");
  std::ofstream(dir / "locked" / "a.GRF") << std::string(3046, 'x');
  // Without search permission on the folder, the file inside cannot be reached, whatever its own
  // mode is.
  fs::permissions(dir / "locked", fs::perms::none);
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{"open", "missing.GRF"}, 2},
      {{"open", "nowhere/missing.GRF"}, 3},
      {{"read", "short.GRF"}, 100},
      {{"read", "folder.GRF"}, 5},
  };
  for (const Case& c : cases) ExpectReport(Probe(c.args, dir), c.code);
  if (geteuid() != 0) ExpectReport(Probe({"open", "locked/a.GRF"}, dir), 5);  // root reads anything
  // The checks above do not stop the test when they fail, so this line still runs and the folder
  // can be entered and removed again.
  fs::permissions(dir / "locked", fs::perms::owner_all);
}

TEST(FailingFiles, NamesMatchWithoutRegardToCaseWhenNotExact) {
  fs::path dir = ScratchFolder("case");
  std::ofstream(dir / "whole.grf") << std::string(3046, 'x');
  // The file on disk is whole.grf; the probe asks for WHOLE.GRF and must still read all 3046
  // bytes.
  RunResult run = Probe({"read", "WHOLE.GRF"}, dir);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "read\n");
}

TEST(Heap, ExhaustionIs203) { ExpectReport(Probe({"heap"}, ScratchFolder("heap")), 203); }

TEST(Printer, FailuresEndTheRunWithTheirNumbers) {
  fs::path dir = ScratchFolder("printer");
  ExpectReport(Probe({"printer", (dir / "no" / "such" / "folder").string()}, dir), 3);
  // /dev/full opens normally but refuses every write for lack of space, so this reaches a failure
  // after the open, with 159 as its number.
  ExpectReport(Probe({"printer", "/dev/full"}, dir), 159);
  RunResult printed = Probe({"printer", (dir / "out.txt").string()}, dir);
  EXPECT_EQ(printed.status, 0);
  // Binary mode keeps the CR LF that ends the printed line visible to the comparison.
  std::ifstream in(dir / "out.txt", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, "a line for the printer\r\n");
}

TEST(StartupFailures, OneLineAndStatusOne) {
  struct Case {
    const char* scenario;
    const char* line;
  };
  const Case cases[] = {
      {"bad-driver", "Error registering driver: Invalid device driver file ()\r\n"},
      {"bad-font", " Error registering font: Invalid font file ()\r\n"},
      {"no-display", " Grpahics System Error:Graphics hardware not detected\r\n"},
  };
  for (const Case& c : cases) {
    RunResult run = Probe({c.scenario}, ScratchFolder("startup"));
    // These failures leave with status 1 and their own message, not with a runtime error number
    // and address.
    EXPECT_EQ(run.status, 1) << c.scenario;
    EXPECT_EQ(run.output, c.line) << c.scenario;
  }
}

TEST(CtrlBreak, EchoesCaretCAndEndsWith255) {
  for (const char* scenario : {"break-at-read", "break-at-write"}) {
    RunResult run = Probe({scenario}, ScratchFolder("break"));
    EXPECT_EQ(run.status, 255) << scenario;
    // The whole output is compared, so neither "went on" nor "never shown" may appear: the break
    // ends the run before the probe can print either.
    EXPECT_EQ(run.output, "^C\r\n") << scenario << ": no report, waiting keys dropped";
  }
}

}  // namespace
