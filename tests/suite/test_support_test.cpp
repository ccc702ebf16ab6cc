// The test support keeps tests apart: a recording machine starts on a program started afresh,
// and nothing a test starts reaches a printer that is not the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/platform.h"
#include "platform/services/taps.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/recording_machine.h"
#include "support/suite_rules.h"

namespace fs = std::filesystem;

namespace {

// The search from position 0 matches only at the very start of the path, and the added slash keeps
// a sibling folder out: with /tmp as the temporary folder, /tmp/a/prn.txt passes and
// /tmpfiles/prn.txt does not.
bool InTemporaryFolder(const std::string& path) {
  return path.rfind(fs::temp_directory_path().string() + "/", 0) == 0;
}

// Does nothing when called; it only gives SetParentExit a real function to leave behind.
void ParentLeaves() {}

// Each call draws eight numbers and so moves the shared generator on. Two calls agree only if the
// generator stood at the same point before both.
std::vector<int> RandomNumbers() {
  std::vector<int> numbers;
  for (int i = 0; i < 8; ++i) numbers.push_back(Random(1000));
  return numbers;
}

TEST(RecordingMachine, StartsOnAProgramStartedAfresh) {
  StartRecordingMachine();
  const std::vector<int> firstNumbers = RandomNumbers();
  // Everything a test may leave behind.
  static constexpr platform::TapZone Zones[] = {{0, 0, 639, 349, 'B'}};
  Sound(440);
  Delay(1500);
  platform::SetChildLock(true);
  platform::SetParentExit(ParentLeaves);
  platform::SetTapZones(Zones);
  // Nobody reads this key, so it is still queued at the second start, where KeyPressed would
  // report it.
  platform::PostKeystroke({'x', 45});
  CloseGraph();
  TextColor(14);
  WriteLn("left behind");
  platform::SetPrinterDestination("cups");
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  // Drawing on page 1 leaves a mark that a clearing of page 0 alone would miss; the loop over both
  // pages below looks for it.
  SetActivePage(1);
  PutPixel(5, 5, 9);
  SetColor(3);

  RecordingMachine& machine = StartRecordingMachine();
  EXPECT_EQ(platform::ProgramTimeMs(), 0u);
  EXPECT_EQ(platform::SpeakerPitch(), 0u);
  // The pitch is read before this call, which changes it. A clock carried over from the Delay
  // above would show as a time other than 0 in the recorded event.
  Sound(440);  // a new tone from silence, at program time 0
  EXPECT_EQ(machine.speaker, (std::vector<SpeakerEvent>{{0, 440}}));
  EXPECT_FALSE(platform::ChildLockOn());
  EXPECT_FALSE(KeyPressed()) << "no key waiting";
  EXPECT_FALSE(platform::KeyAtTap(10, 10)) << "no tap zones";
  EXPECT_EQ(platform::ConsoleAt(0, 0).ch, ' ');
  EXPECT_EQ(platform::ConsoleTextAttr(), 0x07);
  EXPECT_EQ(machine.modes, (std::vector<platform::DisplayMode>{platform::DisplayMode::Graphics}));
  EXPECT_EQ(platform::ActivePage(), 0);
  EXPECT_EQ(GetColor(), 15);
  // This loop changes the active page, so the check that page 0 is active has to come before it.
  for (int page : {0, 1}) {
    SetActivePage(page);
    EXPECT_EQ(DrawnPixels(), 0) << "page " << page;
  }
  EXPECT_TRUE(InTemporaryFolder(platform::PrinterDestination())) << platform::PrinterDestination();
  EXPECT_EQ(RandomNumbers(), firstNumbers);
}

TEST(RecordingMachine, PrintsIntoAFileOfItsOwn) {
  StartRecordingMachine();
  // Kept as a copy, because the second start below changes the destination.
  const std::string first = platform::PrinterDestination();
  PrinterOpen(platform::ErrorSite::FormOpen);
  PrinterWrite("a line", platform::ErrorSite::FormLine);
  PrinterClose(platform::ErrorSite::FormPrinted);
  EXPECT_EQ(ReadAll(first), "a line");
  StartRecordingMachine();
  EXPECT_NE(platform::PrinterDestination(), first) << "each start a file of its own";
}

// Looks at this test process's own environment. An unset variable gives a null pointer, which
// EXPECT_STREQ reports as a mismatch instead of crashing.
TEST(TestPrograms, FindNoPrintServer) { EXPECT_STREQ(std::getenv("CUPS_SERVER"), NoPrintServer); }

TEST(StartedPrograms, PrintIntoAFileOfTheirOwnAndFindNoPrintServer) {
  // The user's own settings do not take part.
  setenv("ABC_CORNER_PRINTER", "cups", 1);
  const RunResult settings =
      RunCommand({"sh", "-c", "echo \"$CUPS_SERVER\"; echo \"$ABC_CORNER_PRINTER\""}, ScratchFolder("settings"));
  // The argument after the script becomes the shell's $0, so the program's path needs no quoting
  // inside the script. The program's own output is dropped and cat runs only if it exits with 0,
  // so the output counted below is the printed form alone.
  const RunResult form = RunCommand(
      {"sh", "-c", "\"$0\" --headless --keys 'p y' >/dev/null && cat \"$ABC_CORNER_PRINTER\"", ABC_CORNER_EXE},
      PicturesFolder());
  // Removed before the first ASSERT, which returns from the test when it fails and would leave the
  // setting to later tests.
  unsetenv("ABC_CORNER_PRINTER");
  const std::vector<std::string> lines = NonEmptyLines(settings.output);
  // Stops here if either variable was empty, since its blank line is dropped and lines[1] would
  // not exist.
  ASSERT_EQ(lines.size(), 2u) << settings.output;
  EXPECT_EQ(lines[0], NoPrintServer);
  EXPECT_TRUE(InTemporaryFolder(lines[1])) << lines[1];
  EXPECT_EQ(form.status, 0) << form.output << form.errors;
  EXPECT_EQ(form.output.size(), 2634u) << "the whole order form";
}

TEST(StartedPrograms, CannotBeStartedToReachAPrinterNotTheTestsOwn) {
  const std::string privateServer = (ScratchFolder("scheduler") / "cups.sock").string();
  struct Case {
    std::vector<std::string> argv, env;
    bool starts;
  };
  // A bare name without "=" takes the variable away, as opposed to setting it. The printer option
  // appears both as two arguments and joined by "=", since either spelling can name a device.
  const Case cases[] = {
      {{"true"}, {}, true},
      {{"true"}, {"CUPS_SERVER=" + privateServer}, true},
      {{"true", "--printer", "/dev/null"}, {}, true},
      {{"true"}, {"ABC_CORNER_PRINTER=/dev/full"}, true},
      {{"true"}, {"CUPS_SERVER=localhost:631"}, false},
      {{"true"}, {"CUPS_SERVER=/run/cups/cups.sock"}, false},
      {{"true"}, {"CUPS_SERVER"}, false},  // libcups's default: the system's scheduler
      {{"true"}, {"ABC_CORNER_PRINTER=/dev/usb/lp0"}, false},
      {{"true", "--printer", "/dev/lp0"}, {}, false},
      {{"true", "--printer=/dev/lp0"}, {}, false},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& s : c.argv) what += s + " ";
    for (const std::string& s : c.env) what += "[" + s + "] ";
    SCOPED_TRACE(what);
    if (c.starts) {
      RunningProgram program(c.argv, ScratchFolder("starts"), EnvironmentWith(c.env));
      EXPECT_EQ(program.WaitForExit(std::chrono::seconds(10)), 0);
    } else {
      // The constructor itself has to throw, so no wait follows.
      EXPECT_THROW(RunningProgram(c.argv, ScratchFolder("refused"), EnvironmentWith(c.env)), std::runtime_error);
    }
  }
}

}  // namespace
