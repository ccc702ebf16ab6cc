// Settings as a parent writes them: yes/no words, --name=VALUE, the settings file, and which of
// the command line, the environment and the file wins.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keyed_run.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// Whether a run was under the child lock: "=" ends an open run and does nothing under the lock.
bool Locked(const RunResult& run) {
  // EXPECT is used because a fatal ASSERT can't stand in a function that returns a value. The test
  // on the next line then keeps back() off an empty trace, and such a run counts as not locked.
  EXPECT_FALSE(run.trace.empty()) << run.errors;
  // The trace ends with "stop" when the script is used up while the program still runs. With the
  // keys "= q" an open run exits at the =, while a locked one ignores it, takes the q and reaches
  // the end of the script.
  return !run.trace.empty() && run.trace.back().what == "stop";
}

// A folder for XDG_CONFIG_HOME holding a settings file with this text.
fs::path ConfigWith(const std::string& name, const std::string& text) {
  // The folder returned is the one to name in XDG_CONFIG_HOME, two levels above the file itself.
  // The stream is a temporary, so the text is written out and closed before a run can read it.
  const fs::path config = ScratchFolder(name);
  fs::create_directories(config / "abc-corner");
  std::ofstream(config / "abc-corner" / "abc-corner.conf") << text;
  return config;
}

// The path as the program spells it in its messages, for tests that look for it there.
std::string ConfigFile(const fs::path& config) { return (config / "abc-corner" / "abc-corner.conf").string(); }

TEST(Settings, YesAndNoAreWrittenAsAParentWouldWriteThem) {
  struct Case {
    const char* value;
    bool locked;
  };
  // Letter case doesn't matter, and an empty value counts as no instead of as an error.
  const Case cases[] = {{"1", true},  {"yes", true},  {"TRUE", true},  {"On", true},   {"0", false},
                        {"no", false}, {"False", false}, {"OFF", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    RunResult run = RunKeys("= q", {}, {std::string("ABC_CORNER_CHILD_LOCK=") + c.value});
    EXPECT_EQ(Locked(run), c.locked) << run.TraceText();
    // The same word is tried again from the file, so both sources must agree on what it means.
    // Opening the stream empties an existing file, so one case's text doesn't carry over to the
    // next.
    const fs::path config = ConfigWith("yes-no", std::string("child-lock = ") + c.value + "\n");
    RunResult fromFile = RunKeys("= q", {}, {"XDG_CONFIG_HOME=" + config.string()});
    EXPECT_EQ(Locked(fromFile), c.locked) << fromFile.errors;
  }
}

TEST(Settings, AnythingElseEndsWithTwoNamingTheSetting) {
  struct Case {
    std::vector<std::string> args, env;
    const char* named;
  };
  // The message names the setting as it was given: the variable's name for the environment, the
  // option with its dashes for the command line. For bad option values the quoted value is checked
  // too.
  const Case cases[] = {
      {{}, {"ABC_CORNER_CHILD_LOCK=maybe"}, "ABC_CORNER_CHILD_LOCK must be yes or no"},
      {{}, {"ABC_CORNER_CHILD_LOCK=2"}, "ABC_CORNER_CHILD_LOCK must be yes or no"},
      {{}, {"ABC_CORNER_VOLUME=loud"}, "ABC_CORNER_VOLUME must be a whole number from 0 to 100"},
      {{}, {"ABC_CORNER_PRINT_DELAY=-5"}, "ABC_CORNER_PRINT_DELAY must be a whole number of seconds"},
      {{"--volume=101"}, {}, "--volume must be a whole number from 0 to 100, not \"101\""},
      {{"--print-delay", "ten"}, {}, "--print-delay must be a whole number of seconds, not \"ten\""},
      {{"--print-delay"}, {}, "--print-delay needs a value"},
      {{"--colour=blue"}, {}, "unknown argument --colour=blue"},
      {{"stray"}, {}, "unknown argument stray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    // The command is put together here because RunKeys adds --printer after the arguments. The
    // --print-delay case needs its option to come last, with nothing behind it that could be taken
    // for its value.
    std::vector<std::string> args = {ABC_CORNER_EXE, "--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult run = RunCommand(args, PicturesFolder(), c.env);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
  }
}

// An option and its value in one word, as GNU programs take them.
TEST(Settings, OptionsTakeTheirValueAfterAnEqualsSign) {
  const fs::path folder = ScratchFolder("equals");
  // Of the three options, the printer's effect is checked through the file it makes; the other two
  // need only be accepted.
  RunResult run = RunHeadless("p y q", PicturesFolder(),
                              {"--printer=" + (folder / "form.txt").string(), "--volume=30", "--print-delay=0"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(folder / "form.txt")) << "the form went where --printer= said";
}

TEST(Settings, AnEnvironmentValueThatAnOptionOverridesIsNoError) {
  RunResult run = RunKeys("q", {"--volume", "30"}, {"ABC_CORNER_VOLUME=loud"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // Not even a warning about the overridden value may appear.
  EXPECT_EQ(run.errors, "");
  RunResult lock = RunKeys("= q", {"--child-lock"}, {"ABC_CORNER_CHILD_LOCK=perhaps"});
  EXPECT_TRUE(Locked(lock));
  // The same rule one step down: a bad value in the file does no harm when the environment gives a
  // good one.
  const fs::path config = ConfigWith("overridden", "volume = loud\n");
  RunResult file = RunKeys("q", {}, {"ABC_CORNER_VOLUME=20", "XDG_CONFIG_HOME=" + config.string()});
  EXPECT_EQ(file.status, 0) << file.errors;
}

TEST(Settings, ABadValueIsEchoedCutToALine) {
  // 102400 digits, far beyond the 100 allowed and too long to repeat in a message.
  const std::string huge(100 * 1024, '7');
  RunResult run = RunCommand({ABC_CORNER_EXE, "--headless"}, PicturesFolder(), {"ABC_CORNER_VOLUME=" + huge});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("ABC_CORNER_VOLUME must be a whole number from 0 to 100, not \"7777"), std::string::npos)
      << run.errors.substr(0, 300);
  // The bound is on the whole of standard error, so the value must be cut, not merely wrapped onto
  // more lines.
  EXPECT_LT(run.errors.size(), 200u);
  // The value starts with the escape character, which could send commands to a terminal if it were
  // printed raw.
  RunResult control = RunCommand({ABC_CORNER_EXE, "--headless"}, PicturesFolder(), {"ABC_CORNER_VOLUME=\x1b[2J"});
  EXPECT_EQ(control.errors.find('\x1b'), std::string::npos) << "a control character is not echoed";
}

TEST(Settings, TheCommandLineWinsOverTheEnvironmentAndTheEnvironmentOverTheFile) {
  // The text also tries what a file may hold besides settings: a comment line, an empty line,
  // leading spaces and a comment after a value.
  const fs::path locking = ConfigWith("file-locks", "# the parent's settings\n\n  child-lock = yes   # for the little one\n");
  const std::string lockingHome = "XDG_CONFIG_HOME=" + locking.string();
  // Three runs, each adding a stronger source that contradicts the one before: the file says yes,
  // the environment no, the option yes. The result must turn each time.
  EXPECT_TRUE(Locked(RunKeys("= q", {}, {lockingHome})));
  EXPECT_FALSE(Locked(RunKeys("= q", {}, {lockingHome, "ABC_CORNER_CHILD_LOCK=no"})));
  EXPECT_TRUE(Locked(RunKeys("= q", {"--child-lock"}, {lockingHome, "ABC_CORNER_CHILD_LOCK=no"})));

  // The printer: the file's, the environment's, the option's.
  const fs::path folder = ScratchFolder("printers");
  const fs::path config = ConfigWith("file-prints", "printer = " + (folder / "file.txt").string() + "\n");
  const std::string home = "XDG_CONFIG_HOME=" + config.string();
  const std::string env = "ABC_CORNER_PRINTER=" + (folder / "env.txt").string();
  const std::string option = (folder / "option.txt").string();
  // (The test support names a printer of its own in the environment unless told not to.)
  EXPECT_EQ(RunHeadless("p y q", PicturesFolder(), {}, {home, "ABC_CORNER_PRINTER"}).status, 0);
  // As with the lock, each run adds one stronger source and keeps the weaker ones, so each print
  // should land in a different file.
  EXPECT_EQ(RunHeadless("p y q", PicturesFolder(), {}, {home, env}).status, 0);
  EXPECT_EQ(RunHeadless("p y q", PicturesFolder(), {"--printer", option}, {home, env}).status, 0);
  // A print sent to the wrong place would leave one of the files missing, and file_size then
  // throws, which fails the test. Two forms in one file would give 5268 bytes.
  for (const char* name : {"file.txt", "env.txt", "option.txt"})
    EXPECT_EQ(fs::file_size(folder / name), 2634u) << name << " holds one form";
}

TEST(Settings, TheFileIsFoundUnderHomeWithoutXdgConfigHome) {
  const fs::path home = ScratchFolder("home");
  fs::create_directories(home / ".config" / "abc-corner");
  std::ofstream(home / ".config" / "abc-corner" / "abc-corner.conf") << "child-lock=on\n";
  // A name without an equals sign takes the variable out of the run's environment, so HOME alone
  // leads to the file. The file's line has no spaces round its equals sign, which is accepted too.
  EXPECT_TRUE(Locked(RunKeys("= q", {}, {"XDG_CONFIG_HOME", "HOME=" + home.string()})));
  // A relative XDG_CONFIG_HOME is not a place (as for the other XDG folders): HOME's is used.
  EXPECT_TRUE(Locked(RunKeys("= q", {}, {"XDG_CONFIG_HOME=relative", "HOME=" + home.string()})));
}

TEST(Settings, ABadLineEndsWithTwoNamingTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"volume = 30\nvolume 30\n", "line 2: not a \"name = value\" line"},
      {"# comment\ncolour = blue\n", "line 2: no setting is called \"colour\""},
      {"volume = 300\n", "line 1: volume must be a whole number from 0 to 100, not \"300\""},
      {"\n\nfullscreen = sometimes\n", "line 3: fullscreen must be yes or no"},
      {"print-delay = soon\n", "line 1: print-delay must be a whole number of seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path config = ConfigWith("bad-line", c.text);
    RunResult run = RunCommand({ABC_CORNER_EXE, "--headless"}, PicturesFolder(), {"XDG_CONFIG_HOME=" + config.string()});
    EXPECT_EQ(run.status, 2);
    // The path and the line number are matched as one string, so the message must give them side
    // by side.
    EXPECT_NE(run.errors.find(ConfigFile(config) + " " + c.says), std::string::npos) << run.errors;
  }
}

TEST(Settings, ASettingsFileThatIsNoFileIsRefusedWithoutWaiting) {
  const fs::path config = ScratchFolder("no-file");
  fs::create_directories(config / "abc-corner" / "abc-corner.conf");  // a folder
  RunResult folder = RunCommand({ABC_CORNER_EXE, "--headless"}, PicturesFolder(), {"XDG_CONFIG_HOME=" + config.string()});
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.errors.find("cannot read the settings file"), std::string::npos) << folder.errors;
  const fs::path pipe = ScratchFolder("fifo-file");
  fs::create_directories(pipe / "abc-corner");
  // Opening a FIFO to read normally blocks until someone opens it to write, and no one does here.
  // The test stops if the FIFO can't be made, since the run after it would then meet no settings
  // file.
  ASSERT_EQ(mkfifo((pipe / "abc-corner" / "abc-corner.conf").c_str(), 0644), 0);
  RunResult fifo = RunCommand({ABC_CORNER_EXE, "--headless"}, PicturesFolder(), {"XDG_CONFIG_HOME=" + pipe.string()});
  EXPECT_EQ(fifo.status, 2) << "a FIFO with no writer is not waited on";
  // One long line of # signs would pass as a comment, so it is the length that gets this file
  // refused.
  const fs::path big = ConfigWith("big-file", std::string(100 * 1024, '#'));
  RunResult huge = RunCommand({ABC_CORNER_EXE, "--headless"}, PicturesFolder(), {"XDG_CONFIG_HOME=" + big.string()});
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.errors.find("is not a settings file"), std::string::npos) << huge.errors;
}

}  // namespace
