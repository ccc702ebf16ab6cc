// Running the program on the headless machine and reading what it left behind.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "support/speaker_event.h"

struct TraceEvent {
  uint64_t time;
  std::string what;  // the rest of the line: "sound 491", "key 0 61", "console \"...\""
};

// What a run of a program left behind. (Not "Run": inside a test body that names the test's
// own member function.)
struct RunResult {
  int status = -1;       // the exit status, or -1 when the program did not exit normally
  std::string output;    // standard output
  std::string errors;    // standard error
  std::vector<TraceEvent> trace;
  std::filesystem::path shots;  // the folder of the shots

  // The shot of that name ("0001.png", "last.png").
  PngImage Shot(const std::string& name) const;
  // The trace events whose text starts with prefix.
  std::vector<TraceEvent> Events(const std::string& prefix) const;
  // The speaker's events in the trace, timed as the trace times them.
  std::vector<SpeakerEvent> SpeakerEvents() const;
  // The trace as text, a line an event, for failure messages.
  std::string TraceText() const;
  // How many times the menu chimed (each chime's second note, 516 Hz).
  int MenuChimes() const;
};

// The empty folder XDG_DATA_HOME names in every run, unless the run sets it.
std::filesystem::path EmptyUserDataFolder();
// The same for XDG_CONFIG_HOME: no settings file of the developer's takes part.
std::filesystem::path EmptyUserConfigFolder();

// A fresh, empty folder for one test, removed at the end of the test program.
std::filesystem::path ScratchFolder(const std::string& name);

// Writes bytes as the whole of the file at path.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Runs any command line (arguments as given) to its end in a working directory, with
// environment settings changed ("NAME=value") or removed ("NAME"), capturing standard output,
// standard error and the exit status. XDG_DATA_HOME and XDG_CONFIG_HOME are empty folders
// unless env sets them, so that pictures and settings of the user running the tests never
// take part. A program still running after
// its time is killed (status -1, and a line saying so in errors). CommandTimeout, the time
// unless a run is given its own, is shorter than the time ctest gives any test (120 s at the
// least), so that a program that hangs ends with that line and the test's own failure.
constexpr std::chrono::seconds CommandTimeout{60};
RunResult RunCommand(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                     const std::vector<std::string>& env = {}, std::chrono::seconds timeout = CommandTimeout);

// The speaker event a trace line tells of ("sound 392", "nosound"); false for any other line.
bool SpeakerEventOf(const TraceEvent& line, SpeakerEvent& event);

// The events of a trace file, in order.
std::vector<TraceEvent> ReadTrace(const std::filesystem::path& path);

// Runs abc-corner --headless with a key script in a working directory, with shots and a trace
// in a scratch folder. Extra arguments (--printer ...) go after the harness's own.
RunResult RunHeadless(const std::string& keys, const std::filesystem::path& cwd,
                      const std::vector<std::string>& extraArgs = {}, const std::vector<std::string>& env = {});

// The same with another build or installed copy of the program.
RunResult RunHeadlessProgram(const std::filesystem::path& program, const std::string& keys, const std::filesystem::path& cwd,
                       const std::vector<std::string>& extraArgs = {}, const std::vector<std::string>& env = {});

// The folder of the generated picture files.
std::filesystem::path PicturesFolder();
