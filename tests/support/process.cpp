#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/harness.h"
#include "support/suite_rules.h"

extern char** environ;

namespace {

int StatusOf(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1; }

// Waits for a child to become ready to be reaped, for at most the timeout: on a descriptor of
// the process where the system has them, else by looking now and then.
void AwaitEnd(pid_t pid, std::chrono::milliseconds timeout) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) {
    WaitUntil(
        [&] {
          siginfo_t info{};
          return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
        },
        timeout);
    return;
  }
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready >= 0 || errno != EINTR) break;
  }
  close(fd);
}

// The value of a setting in an environment ("" when it is not there).
std::string SettingIn(const std::vector<std::string>& env, const std::string& name) {
  for (const std::string& s : env)
    if (s.rfind(name + "=", 0) == 0) return s.substr(name.size() + 1);
  return "";
}

bool InTemporaryFolder(const std::string& path) {
  const std::string temp = std::filesystem::temp_directory_path().string() + "/";
  return !path.empty() && path[0] == '/' && path.rfind(temp, 0) == 0 && path.find("/../") == std::string::npos;
}

// A real printer is a device (/dev/usb/lp0, /dev/lp0); the memory devices are not printers
// (/dev/full is the tests' device that is always full), nor is anything under them.
bool APrinterDevice(const std::string& destination) {
  if (destination.rfind("/dev/", 0) != 0) return false;
  for (const std::string memory : {"/dev/null", "/dev/full", "/dev/zero"})
    if (destination == memory || destination.rfind(memory + "/", 0) == 0) return false;
  return true;
}

// Nothing a test starts may reach a printer that is not the test's own: its print server is
// none at all or one the test started (a socket in a scratch folder), and the program's own
// printer setting, if it names a file, names no device.
void CheckPrintsOnlyForTheTest(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const std::string server = SettingIn(env, "CUPS_SERVER");
  if (server != NoPrintServer && !InTemporaryFolder(server))
    throw std::runtime_error("a test may not start " + argv[0] + " with the print server '" + server +
                             "': only a scheduler of the test's own (EnvironmentWith gives none at all)");
  std::vector<std::string> destinations = {SettingIn(env, "ABC_CORNER_PRINTER")};
  for (std::size_t i = 1; i < argv.size(); ++i) {
    if (argv[i] == "--printer" && i + 1 < argv.size()) destinations.push_back(argv[i + 1]);
    if (argv[i].rfind("--printer=", 0) == 0) destinations.push_back(argv[i].substr(10));
  }
  for (const std::string& d : destinations)
    if (APrinterDevice(d)) throw std::runtime_error("a test may not start " + argv[0] + " printing to the device " + d);
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                               const std::vector<std::string>& env) {
  if (argv.empty()) throw std::runtime_error("no program to start");
  CheckPrintsOnlyForTheTest(argv, env);
  std::filesystem::path io = ScratchFolder("program");
  out_ = io / "stdout";
  err_ = io / "stderr";
  // Everything the child needs is made before the fork: after it, only system calls.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& s : env) envp.push_back(const_cast<char*>(s.c_str()));
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int o = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int nul = open("/dev/null", O_RDONLY);
    if (o < 0 || e < 0 || nul < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(nul, 0);
    dup2(o, 1);
    dup2(e, 2);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
}

RunningProgram::~RunningProgram() {
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> RunningProgram::WaitForExit(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  int wstatus = 0;
  pid_t done = waitpid(pid_, &wstatus, WNOHANG);
  if (done == 0 && timeout.count() > 0) {
    AwaitEnd(pid_, timeout);
    done = waitpid(pid_, &wstatus, WNOHANG);
  }
  if (done == pid_) status_ = StatusOf(wstatus);
  return status_;
}

void RunningProgram::Signal(int signal) {
  if (!status_) kill(pid_, signal);
}
std::string RunningProgram::Output() const { return ReadAll(out_); }
std::string RunningProgram::Errors() const { return ReadAll(err_); }

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& asked) {
  // What the program prints goes to a file of the run's own, and no print server is there,
  // unless the test says otherwise.
  std::vector<std::string> changes = {std::string("CUPS_SERVER=") + NoPrintServer,
                                      "ABC_CORNER_PRINTER=" + (ScratchFolder("printer") / "printed").string()};
  changes.insert(changes.end(), asked.begin(), asked.end());
  std::vector<std::string> env;
  auto nameOf = [](const std::string& s) { return s.substr(0, s.find('=')); };
  for (char** e = environ; *e != nullptr; ++e) {
    std::string setting = *e;
    bool changed = false;
    for (const std::string& c : changes) changed = changed || nameOf(c) == nameOf(setting);
    if (!changed) env.push_back(setting);
  }
  // A later change of the same setting wins.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    bool later = false;
    for (std::size_t j = i + 1; j < changes.size(); ++j) later = later || nameOf(changes[j]) == nameOf(changes[i]);
    if (!later && changes[i].find('=') != std::string::npos) env.push_back(changes[i]);
  }
  return env;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}
