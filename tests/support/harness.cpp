#include "support/harness.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path ScratchRoot() {
  static fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "abc-corner-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    fs::path made = pattern;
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
  fs::path folder = ScratchRoot() / (name + "-" + std::to_string(++counter));
  fs::create_directories(folder);
  return folder;
}

fs::path PicturesFolder() { return ABC_PICTURES_DIR; }

PngImage Run::Shot(const std::string& name) const { return ReadPng((shots / name).string()); }

std::vector<TraceEvent> Run::Events(const std::string& prefix) const {
  std::vector<TraceEvent> found;
  for (const TraceEvent& e : trace)
    if (e.what.rfind(prefix, 0) == 0) found.push_back(e);
  return found;
}

std::string Run::TraceText() const {
  std::string text;
  for (const TraceEvent& e : trace) text += std::to_string(e.time) + " " + e.what + "\n";
  return text;
}

fs::path EmptyUserDataFolder() {
  static const fs::path folder = ScratchFolder("user-data");
  return folder;
}

Run RunCommand(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env) {
  const std::string userData = EmptyUserDataFolder().string();
  fs::path io = ScratchFolder("io");
  fs::path out = io / "stdout", err = io / "stderr";
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int nul = open("/dev/null", O_RDONLY);
    if (o < 0 || e < 0 || nul < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(nul, 0);
    dup2(o, 1);
    dup2(e, 2);
    // The developer's own pictures never take part, unless a test names a folder.
    setenv("XDG_DATA_HOME", userData.c_str(), 1);
    for (const std::string& setting : env) {
      if (setting.find('=') == std::string::npos)
        unsetenv(setting.c_str());
      else
        putenv(const_cast<char*>(setting.c_str()));
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0) {
  }
  Run run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.output = ReadAll(out);
  run.errors = ReadAll(err);
  return run;
}

std::vector<TraceEvent> ReadTrace(const fs::path& path) {
  std::vector<TraceEvent> trace;
  std::istringstream lines(ReadAll(path));
  std::string line;
  while (std::getline(lines, line)) {
    auto space = line.find(' ');
    if (space == std::string::npos) continue;
    trace.push_back({std::stoull(line.substr(0, space)), line.substr(space + 1)});
  }
  return trace;
}

Run RunHeadless(const std::string& keys, const fs::path& cwd, const std::vector<std::string>& extraArgs,
                const std::vector<std::string>& env) {
  return RunHeadlessProgram(ABC_CORNER_EXE, keys, cwd, extraArgs, env);
}

Run RunHeadlessProgram(const fs::path& program, const std::string& keys, const fs::path& cwd,
                       const std::vector<std::string>& extraArgs, const std::vector<std::string>& env) {
  fs::path shots = ScratchFolder("shots");
  fs::path tracePath = shots / "trace.txt";
  std::vector<std::string> argv = {program.string(), "--headless", "--keys", keys, "--shots", shots.string(),
                                   "--trace", tracePath.string()};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  Run run = RunCommand(argv, cwd, env);
  run.shots = shots;
  run.trace = ReadTrace(tracePath);
  return run;
}
