// Programs a test starts as processes of their own: the one way to start one, wait for it with
// a bound, signal it and read what it wrote.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A program running in the background, its standard output and error going to files of its own.
class RunningProgram {
 public:
  // Starts argv[0] (a path, or a name looked up on PATH) in cwd with exactly the environment
  // env ("NAME=value" settings; see EnvironmentWith), reading an empty standard input. Open
  // descriptors not marked close-on-exec are handed down. Throws std::runtime_error when it
  // cannot start, and when it could reach a printer not of the test's own: a CUPS_SERVER other
  // than none or a socket in the temporary folder, a printer device in ABC_CORNER_PRINTER or
  // --printer. A program that cannot be run exits with 127.
  RunningProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                 const std::vector<std::string>& env);
  ~RunningProgram();  // kills it if it still runs
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The exit status once it has exited within the timeout (-1: ended by a signal); nothing
  // while it still runs. A zero timeout only looks.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  void Signal(int signal);
  pid_t Pid() const { return pid_; }
  std::string Output() const;
  std::string Errors() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;  // once it has exited
  std::filesystem::path out_, err_;
};

// The environment of this process with some settings changed ("NAME=value") or removed ("NAME").
// Unless changed, ABC_CORNER_PRINTER names a file of its own in a fresh scratch folder and
// CUPS_SERVER names no server at all (NoPrintServer), whatever the user running the tests has.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// Waits until the condition holds, checking now and then; false when the timeout passed first.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// The whole of a file as text ("" when it cannot be read).
std::string ReadAll(const std::filesystem::path& path);

// The lines of a text that are not empty.
std::vector<std::string> NonEmptyLines(const std::string& text);
