/*
 * Runs a throwaway CUPS scheduler for tests, with its configuration, spool, logs and socket all
 * under one temporary folder. Start builds that folder, launches cupsd on it and returns true only
 * once the socket accepts a connection. Tool then runs client commands with an environment that
 * points them at this socket, so Start has to succeed first. The folder path and the process
 * handle are the shared state, and the destructor stops the process before it removes the folder.
 */
#include "printing/private_scheduler.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/unix_socket.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Cupsd = "/usr/sbin/cupsd";

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

// A bare connect, closed at once with no request sent. A socket file that does not exist yet and
// one that refuses connections both give false, so the caller can simply try again.
bool Answers(const fs::path& socketPath) {
  const sockaddr_un address = UnixSocketAddress(socketPath);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

}  // namespace

bool PrivateScheduler::Start(std::string& error, const std::string& extraConfig) {
  if (access(Cupsd, X_OK) != 0) {
    error = std::string(Cupsd) + " is missing: install Debian's cups package (make test does)";
    return false;
  }
  // A short path of its own: a domain socket's path is limited to 107 characters, and the
  // scheduler's helpers (user lp) must be able to reach the spool.
  char pattern[] = "/tmp/abc-cups-XXXXXX";
  // mkdtemp writes the chosen name over the X's, hence a writable array. On failure root_ stays
  // empty, which tells the destructor there is nothing to remove.
  if (mkdtemp(pattern) == nullptr) {
    error = "mkdtemp failed";
    return false;
  }
  root_ = pattern;
  // mkdtemp creates the folder with mode 0700, which would shut out helpers that run as another
  // user.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  for (const char* folder : {"etc", "spool", "spool/tmp", "cache", "state", "log"})
    fs::create_directories(root_ / folder);
  const std::string r = root_.string();

  std::string files = "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r +
                      "/spool/tmp\nCacheDir " + r + "/cache\nStateDir " + r +
                      "/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nAccessLog " + r +
                      "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                      "/log/page_log\nPrintcap " + r + "/state/printcap\nSandboxing Relaxed\n";
  if (getuid() == 0) {
    files += "SystemGroup root\n";
  } else {
    // Not root: the scheduler runs as this user, who is also its administrator.
    const passwd* user = getpwuid(getuid());
    const group* grp = getgrgid(getgid());
    if (user == nullptr || grp == nullptr) {
      error = "cannot name the current user and group";
      return false;
    }
    files += std::string("User ") + user->pw_name + "\nGroup " + grp->gr_name + "\nSystemGroup " +
             grp->gr_name + "\n";
  }
  WriteFile(root_ / "etc/cups-files.conf", files);
  WriteFile(root_ / "etc/cupsd.conf",
            "Listen " + SocketPath().string() + "\n"
            "LogLevel debug\n"
            "Browsing Off\n"
            "WebInterface No\n"
            "PreserveJobFiles Yes\n"
            "PreserveJobHistory Yes\n"
            "DefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n" +
                extraConfig + "\n");

  const std::string conf = r + "/etc/cupsd.conf", filesConf = r + "/etc/cups-files.conf";
  try {
    // With -f cupsd stays in the foreground, so the process held here is the scheduler itself and
    // can be watched and signalled.
    cupsd_ = std::make_unique<RunningProgram>(std::vector<std::string>{Cupsd, "-f", "-c", conf, "-s", filesConf},
                                              root_, EnvironmentWith({}));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }

  // Bounded wait for the socket to take connections, watching that cupsd is still there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Answers(SocketPath())) {
    // This wait is also the pause between two connection attempts, up to 10 ms each.
    if (cupsd_->WaitForExit(std::chrono::milliseconds(10))) {
      // The log is read before the reset, because ErrorLog also takes what the process itself
      // printed.
      error = "cupsd ended at start:\n" + ErrorLog();
      cupsd_.reset();
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      error = "cupsd did not answer within 10 seconds:\n" + ErrorLog();
      return false;
    }
  }
  return true;
}

PrivateScheduler::~PrivateScheduler() {
  if (cupsd_) {
    cupsd_->Signal(SIGTERM);
    cupsd_->WaitForExit(std::chrono::seconds(10));
    cupsd_.reset();  // killed if it has not stopped by then
  }
  std::error_code ec;
  // The variable keeps the folder whatever its value, even an empty one. The error code overload
  // keeps a failed removal from throwing out of the destructor.
  if (!root_.empty() && std::getenv("ABC_KEEP_TEST_FILES") == nullptr) fs::remove_all(root_, ec);
}

std::vector<std::string> PrivateScheduler::Environment() const {
  // HOME keeps the user's own lpoptions out; LPDEST and PRINTER are unset (a name without "=").
  return {"CUPS_SERVER=" + SocketPath().string(), "HOME=" + root_.string(), "LPDEST",
          "PRINTER", "ABC_CORNER_PRINTER"};
}

RunResult PrivateScheduler::Tool(const std::vector<std::string>& argv) const {
  return RunCommand(argv, root_, Environment());
}

fs::path PrivateScheduler::SpoolFile(int job) const {
  char name[32];
  // Job 7 gives d00007-001, the job's first document; a number above 99999 just makes the name
  // longer.
  std::snprintf(name, sizeof name, "d%05d-001", job);
  return root_ / "spool" / name;
}

std::string PrivateScheduler::ErrorLog() const {
  std::string log = ReadAll(root_ / "log/error_log");
  if (cupsd_) log += cupsd_->Output() + cupsd_->Errors();
  return log;
}
