/*
 * Starts programs for tests and gathers what they leave behind into a RunResult. RunHeadless goes
 * through RunHeadlessProgram, which makes the shots folder and builds the arguments, to
 * RunCommand, which settles the environment, waits and collects the status and output. The trace
 * is parsed only after that wait, and the methods of RunResult then filter the parsed events or
 * load a shot from disk. The folders made here lie under one scratch root, created on first use
 * and shared by the whole process.
 */
#include "support/harness.h"

#include "support/process.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path ScratchRoot() {
  static fs::path root = [] {
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "abc-corner-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    fs::path made = pattern;
    // A static, so its destructor runs at normal process exit rather than when the lambda returns.
    // The variable keeps the files by merely being set, whatever its value; the error code keeps
    // remove_all from throwing out of a destructor.
    static struct Cleanup {
      fs::path path;
      ~Cleanup() {
        std::error_code ec;
        if (std::getenv("ABC_KEEP_TEST_FILES") == nullptr) fs::remove_all(path, ec);
      }
    } cleanup{made};
    return made;
  }();
  return root;
}

}  // namespace

fs::path ScratchFolder(const std::string& name) {
  static std::atomic<int> counter{0};
  // One counter serves all names: "shots" then "printer" give shots-1 and printer-2, so a repeated
  // name still gets a new folder.
  fs::path folder = ScratchRoot() / (name + "-" + std::to_string(++counter));
  fs::create_directories(folder);
  return folder;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short write may still sit in the stream's buffer; without the flush, its failure would pass
  // unnoticed in the destructor.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

fs::path PicturesFolder() { return ABC_PICTURES_DIR; }

PngImage RunResult::Shot(const std::string& name) const { return ReadPng((shots / name).string()); }

std::vector<TraceEvent> RunResult::Events(const std::string& prefix) const {
  std::vector<TraceEvent> found;
  for (const TraceEvent& e : trace)
    if (e.what.rfind(prefix, 0) == 0) found.push_back(e);
  return found;
}

std::vector<SpeakerEvent> RunResult::SpeakerEvents() const {
  std::vector<SpeakerEvent> events;
  // Reused between lines, which works because SpeakerEventOf fills it whenever it returns true.
  SpeakerEvent event{};
  for (const TraceEvent& e : trace)
    if (SpeakerEventOf(e, event)) events.push_back(event);
  return events;
}

bool SpeakerEventOf(const TraceEvent& line, SpeakerEvent& event) {
  if (line.what == "nosound") {
    event = {line.time, 0};
    return true;
  }
  if (!line.what.starts_with("sound ")) return false;
  // Skips the six characters of "sound ", so "sound 491" gives 491; stoul throws if no number
  // follows.
  event = {line.time, static_cast<unsigned>(std::stoul(line.what.substr(6)))};
  return true;
}

int RunResult::MenuChimes() const { return static_cast<int>(Events("sound 516").size()); }

std::string RunResult::TraceText() const {
  std::string text;
  for (const TraceEvent& e : trace) text += std::to_string(e.time) + " " + e.what + "\n";
  return text;
}

fs::path EmptyUserDataFolder() {
  static const fs::path folder = ScratchFolder("user-data");
  return folder;
}

fs::path EmptyUserConfigFolder() {
  static const fs::path folder = ScratchFolder("user-config");
  return folder;
}

RunResult RunCommand(const std::vector<std::string>& argv, const fs::path& cwd,
                     const std::vector<std::string>& env, std::chrono::seconds timeout) {
  // The developer's own pictures and settings never take part, unless a test names a folder.
  std::vector<std::string> settings = {"XDG_DATA_HOME=" + EmptyUserDataFolder().string(),
                                       "XDG_CONFIG_HOME=" + EmptyUserConfigFolder().string()};
  // The caller's settings go last because EnvironmentWith lets the later of two settings with the
  // same name win.
  settings.insert(settings.end(), env.begin(), env.end());
  RunningProgram program(argv, cwd, EnvironmentWith(settings));
  const std::optional<int> status = program.WaitForExit(timeout);
  RunResult run;
  // A timeout and a death by signal both give -1; only the line added to errors tells them apart.
  // The kill itself happens when program is destroyed on return.
  run.status = status.value_or(-1);
  run.output = program.Output();
  run.errors = program.Errors();
  if (!status) run.errors += "\n(still running after " + std::to_string(timeout.count()) + " s: killed)\n";
  return run;
}

std::vector<TraceEvent> ReadTrace(const fs::path& path) {
  std::vector<TraceEvent> trace;
  std::istringstream lines(ReadAll(path));
  std::string line;
  while (std::getline(lines, line)) {
    auto space = line.find(' ');
    if (space == std::string::npos) continue;
    // Splits at the first space only: "1200 sound 491" becomes time 1200 and text "sound 491".
    trace.push_back({std::stoull(line.substr(0, space)), line.substr(space + 1)});
  }
  return trace;
}

RunResult RunHeadless(const std::string& keys, const fs::path& cwd, const std::vector<std::string>& extraArgs,
                const std::vector<std::string>& env) {
  return RunHeadlessProgram(ABC_CORNER_EXE, keys, cwd, extraArgs, env);
}

RunResult RunHeadlessProgram(const fs::path& program, const std::string& keys, const fs::path& cwd,
                       const std::vector<std::string>& extraArgs, const std::vector<std::string>& env) {
  fs::path shots = ScratchFolder("shots");
  fs::path tracePath = shots / "trace.txt";
  std::vector<std::string> argv = {program.string(), "--headless", "--keys", keys, "--shots", shots.string(),
                                   "--trace", tracePath.string()};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  RunResult run = RunCommand(argv, cwd, env);
  run.shots = shots;
  run.trace = ReadTrace(tracePath);
  return run;
}
