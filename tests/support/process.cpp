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

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                               const std::vector<std::string>& env) {
  if (argv.empty()) throw std::runtime_error("no program to start");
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

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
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
