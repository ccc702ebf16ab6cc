#include "platform/backends/sdl/one_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto MostWaitForTheFirstCopy = 3s;  // it may be between taking the lock and listening
constexpr int AnswerMs = 2000;
constexpr char RaiseRequest[] = "raise\n";

// A display's name as a file name: letters, digits, '-' and '_' only.
std::string FileNameOf(std::string key) {
  for (char& c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) c = '_';
  return key;
}

// The Wayland display as a name in the user's runtime folder, where the lock is kept too: a
// full path to a socket there is the same display as its name alone.
std::string WaylandDisplayKey(std::string name) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::string folder = std::string(runtime) + "/";
    if (name.rfind(folder, 0) == 0 && name.find('/', folder.size()) == std::string::npos) name.erase(0, folder.size());
  }
  return "wayland-" + name;
}

// The displays this run may show on, as file names: the Wayland display first, then the X
// display. A start from a Wayland session's menu has both (the compositor's and its XWayland's);
// one from a terminal or a script may have either. Each start claims all it has, so two starts
// in one session meet on one of them.
std::vector<std::string> DisplayKeys() {
  std::vector<std::string> keys;
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w != nullptr && *w != '\0')
    keys.push_back(FileNameOf(WaylandDisplayKey(w)));
  if (const char* x = std::getenv("DISPLAY"); x != nullptr && *x != '\0')
    keys.push_back(FileNameOf("x11-" + NormalisedXDisplay(x)));
  return keys;
}

// The user's own folder for the lock and the socket: $XDG_RUNTIME_DIR/abc-corner, or a
// folder of the user's own in /tmp when there is no runtime folder.
std::optional<std::string> RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr && *runtime != '\0'
                                 ? std::string(runtime) + "/abc-corner"
                                 : "/tmp/abc-corner-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  // The folder must be the user's own and no one else's to write in.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 022) != 0)
    return {};
  return folder;
}

// Whether a socket can be made at path: it fits in a socket address, with its closing zero.
bool FitsASocketAddress(const std::string& path) { return path.size() < sizeof(sockaddr_un::sun_path); }

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  return address;
}

// The sockets claimed for this run that no thread answers yet, and what answering does.
std::vector<int> claimed;
std::function<void()> raiseOnAsking;

// Answers later starts for the rest of the run.
void Listen(int listener, std::function<void()> raise) {
  std::thread([listener, raise = std::move(raise)] {
    for (;;) {
      const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      char request[16] = {};
      pollfd p{connection, POLLIN, 0};
      if (poll(&p, 1, AnswerMs) > 0 && read(connection, request, sizeof request - 1) > 0 &&
          std::strcmp(request, RaiseRequest) == 0) {
        raise();
        (void)!write(connection, "ok\n", 3);
      }
      close(connection);
    }
  }).detach();
}

// Asks the copy listening at path to come to the front; true when it said it would.
bool AskToRaise(const std::string& path) {
  const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const sockaddr_un address = SocketAddress(path);
  bool raised = false;
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      write(s, RaiseRequest, sizeof RaiseRequest - 1) == static_cast<ssize_t>(sizeof RaiseRequest - 1)) {
    char answer[4] = {};
    pollfd p{s, POLLIN, 0};
    raised = poll(&p, 1, AnswerMs) > 0 && read(s, answer, 3) == 3 && std::strcmp(answer, "ok\n") == 0;
  }
  close(s);
  return raised;
}

}  // namespace

std::string NormalisedXDisplay(const std::string& display) {
  const auto colon = display.rfind(':');
  if (colon == std::string::npos) return display;
  const std::string host = display.substr(0, colon);
  const std::string place = display.substr(colon + 1);  // "N" or "N.S"
  const auto dot = place.find('.');
  const std::string number = place.substr(0, dot);
  const std::string screen = dot == std::string::npos ? "0" : place.substr(dot + 1);
  auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(number) || !digits(screen)) return display;
  return (host == "unix" ? "" : host) + ":" + number;
}

namespace {

enum class Claim {
  Ours,         // this run holds the display, and listens for later starts when it can
  AnotherRuns,  // another copy holds it: asked to come to the front, or not answering
  NotKept,      // the display cannot be claimed: a second copy would not be noticed
};

// Claims one display: its lock, then its socket. listener is the socket once it is ours.
Claim ClaimOne(const std::string& folder, const std::string& key, int& listener) {
  const std::string lockPath = folder + "/" + key + ".lock";
  const std::string socketPath = folder + "/" + key + ".socket";
  if (!FitsASocketAddress(socketPath)) {
    std::fprintf(stderr, "abc-corner: %s: the path is too long for a socket: a second copy would not be noticed\n",
                 socketPath.c_str());
    return Claim::NotKept;
  }
  const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) {
    std::fprintf(stderr, "abc-corner: %s: %s: a second copy would not be noticed\n", lockPath.c_str(),
                 std::strerror(errno));
    return Claim::NotKept;
  }
  const auto giveUp = std::chrono::steady_clock::now() + MostWaitForTheFirstCopy;
  for (;;) {
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
      // This run holds the display until it ends (the lock goes with the process).
      listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_un address = SocketAddress(socketPath);
      unlink(socketPath.c_str());
      if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
          listen(listener, 4) != 0) {
        std::fprintf(stderr, "abc-corner: %s: %s: a second copy could not bring this one to the front\n",
                     socketPath.c_str(), std::strerror(errno));
        if (listener >= 0) close(listener);
        listener = -1;
      }
      return Claim::Ours;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      std::fprintf(stderr, "abc-corner: %s: %s: a second copy would not be noticed\n", lockPath.c_str(),
                   std::strerror(errno));
      close(lock);
      return Claim::NotKept;
    }
    if (AskToRaise(socketPath)) {
      std::fputs("abc-corner: already running on this display: its window is brought to the front\n", stderr);
      return Claim::AnotherRuns;
    }
    if (std::chrono::steady_clock::now() >= giveUp) {
      std::fputs("abc-corner: already running on this display, but it does not answer\n", stderr);
      return Claim::AnotherRuns;
    }
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace

bool ClaimTheDisplay(std::function<void()> raise) {
  const std::vector<std::string> keys = DisplayKeys();
  if (keys.empty()) return true;
  const std::optional<std::string> folder = RuntimeFolder();
  if (!folder) {
    std::fputs("abc-corner: no private runtime folder: a second copy would not be noticed\n", stderr);
    return true;
  }
  // A copy answers later starts only once it holds every display it has, so a start that
  // finds one held never meets a copy that ends after all.
  std::vector<int> listeners;
  for (const std::string& key : keys) {
    int listener = -1;
    if (ClaimOne(*folder, key, listener) == Claim::AnotherRuns) {
      for (int l : listeners) close(l);
      return false;
    }
    if (listener >= 0) listeners.push_back(listener);
  }
  claimed = std::move(listeners);
  raiseOnAsking = std::move(raise);
  return true;
}

void AnswerLaterStarts() {
  for (int listener : claimed) Listen(listener, raiseOnAsking);
  claimed.clear();
}

}  // namespace platform
