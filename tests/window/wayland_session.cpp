/*
 * Runs a private sway inside a virtual X server and questions it from outside through grim and
 * swaymsg, each a short-lived process of the session's user. The constructor builds from the
 * outside in: X server, folders, configuration, sway, its two sockets, then at need the proxy; the
 * destructor takes them down from the inside out. The proxy is one thread that polls pairs of
 * sockets, a client and its own link to sway, and cuts the byte stream into messages to drop the
 * ones that announce a seat. Its state is handed over only at start and at join, so it has no
 * locks.
 */
#include "wayland_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "support/harness.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Debian's sway will not run as root, nor would a desktop session: the tests' own processes
// run as nobody when the tests run as root.
constexpr uid_t SessionUser = 65534;

bool AsRoot() { return geteuid() == 0; }

// chmod sets the mode whatever the umask was. Without root the files already belong to the user
// the programs run as, so only root has to change the owner.
void GiveToTheUser(const fs::path& path, mode_t mode) {
  if (chmod(path.c_str(), mode) != 0 || (AsRoot() && chown(path.c_str(), SessionUser, SessionUser) != 0))
    throw std::runtime_error("cannot hand " + path.string() + " to the session's user");
}

// The sway configuration: the output, the seat, and a shortcut of the desktop's for each key
// the program must keep in full screen, each writing its name down when it fires.
std::string Configuration(const SwayOptions& options, const fs::path& shortcuts) {
  std::string text = "xwayland disable\n";
  // With 1920, 1080 and scale 2 this gives "output * resolution 1920x1080 scale 2", a desktop of
  // 960 x 540 logical units.
  text += "output * resolution " + std::to_string(options.width) + "x" + std::to_string(options.height) + " scale " +
          std::to_string(options.scale) + "\n";
  text += std::string("focus_on_window_activation ") + (options.activationFocuses ? "focus" : "none") + "\n";
  // A window of its own size, as a desktop's window manager gives it, not a tile.
  text += "for_window [app_id=\"abc-corner\"] floating enable\n";
  // Without the fallback the seat takes no device that is not attached to it by name, so the X
  // server's keyboard stays out.
  if (!options.keyboard) text += "seat seat0 fallback false\nseat seat0 attach \"0:0:X11_touch\"\n";
  // Super alone fires on release, since its press is also the beginning of super+d.
  const std::pair<const char*, const char*> bindings[] = {
      {"Mod1+Tab", "alt+Tab"}, {"--release Super_L", "super"}, {"Mod4+d", "super+d"},
      {"Mod1+F4", "alt+F4"},   {"Mod4+F12", "super+F12"},
  };
  // The redirection appends, so each firing adds one line, such as "alt+Tab", to the same file.
  for (const auto& [keys, name] : bindings)
    text += std::string("bindsym ") + keys + " exec echo " + name + " >> " + shortcuts.string() + "\n";
  return text;
}

}  // namespace

NestedSway::NestedSway(SwayOptions options) : outer_(std::make_unique<VirtualDesktop>(options.width, options.height)) {
  std::string pattern = (fs::temp_directory_path() / "abc-corner-sway-XXXXXX").string();
  // mkdtemp writes the folder's final name over the X's in place, so pattern is the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  home_ = root_ / "home";
  runtime_ = root_ / "run";
  shortcuts_ = home_ / "shortcuts";
  fs::create_directories(home_);
  fs::create_directories(runtime_);
  // mkdtemp leaves a folder only its owner can enter; when root made it, sway as the other user
  // could not reach its configuration without this. The runtime folder stays closed to others, as
  // XDG_RUNTIME_DIR has to be.
  GiveToTheUser(root_, 0755);
  GiveToTheUser(home_, 0755);
  GiveToTheUser(runtime_, 0700);
  const fs::path config = root_ / "sway.conf";
  // The stream is a temporary: it is flushed and closed at the end of this statement, before sway
  // reads the file.
  std::ofstream(config) << Configuration(options, shortcuts_);
  // The bare names are removed from the environment, so that sway does not take the display or
  // command socket of a session the tests themselves run in.
  sway_ = std::make_unique<RunningProgram>(
      AsUser({"/usr/bin/sway", "--config", config.string()}), home_,
      EnvironmentWith({"DISPLAY=" + outer_->Name(), "WAYLAND_DISPLAY", "SWAYSOCK", "XDG_RUNTIME_DIR=" + runtime_.string(),
                       "HOME=" + home_.string(), "XDG_CONFIG_HOME=" + (home_ / ".config").string(),
                       "WLR_BACKENDS=x11", "WLR_RENDERER=pixman", "WLR_X11_OUTPUTS=1"}));
  // Sway is ready once its Wayland socket and its command socket are there and the output
  // shows at its size.
  auto findSockets = [&] {
    // With an error code a folder that cannot be read gives an empty loop instead of an exception,
    // and the next try looks again.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(runtime_, error)) {
      const std::string file = entry.path().filename().string();
      // The lock file beside the display's socket also begins with "wayland-"; being no socket, it
      // is passed over here.
      if (!entry.is_socket(error)) continue;
      if (file.rfind("wayland-", 0) == 0) name_ = file;
      if (file.rfind("sway-ipc.", 0) == 0) ipc_ = entry.path().string();
    }
    return !name_.empty() && !ipc_.empty();
  };
  // The order matters: Capture needs name_, which findSockets fills in.
  if (!WaitUntil(findSockets, 60s) || !WaitUntil([&] { return Capture().width == options.width; }, 60s)) {
    const std::string errors = sway_->Errors();
    // The end of the log tells the most: of 5000 characters, those from 3000 on.
    throw std::runtime_error("sway did not start: " + errors.substr(errors.size() > 2000 ? errors.size() - 2000 : 0));
  }
  programsDisplay_ = name_;
  if (!options.seat) {
    const fs::path proxy = runtime_ / "seatless";
    seatless_ = std::make_unique<SeatlessProxy>(proxy, runtime_ / name_);
    // The proxy's constructor has already bound the socket, so the file is there to hand over;
    // connecting needs write permission on it.
    GiveToTheUser(proxy, 0700);
    // A full path, which libwayland uses as it is; a plain name like sway's is looked up in the
    // runtime folder.
    programsDisplay_ = proxy.string();
  }
}

// The proxy goes first, as it holds connections to sway, and the X server goes after sway, which
// draws on it. The folder is removed last, once nothing writes there; the error code keeps a
// failed removal from throwing out of the destructor.
NestedSway::~NestedSway() {
  seatless_.reset();
  sway_->Signal(SIGTERM);
  sway_->WaitForExit(10s);  // past that, killed as it goes
  sway_.reset();
  outer_.reset();
  std::error_code error;
  if (std::getenv("ABC_KEEP_TEST_FILES") == nullptr) fs::remove_all(root_, error);
}

std::vector<std::string> NestedSway::AsUser(std::vector<std::string> argv) const {
  if (AsRoot()) {
    const std::string id = std::to_string(SessionUser);
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
  }
  return argv;
}

// Takes name_ rather than programsDisplay_, so the tools bypass the proxy and work before
// programsDisplay_ is set, as the constructor's Capture needs.
std::vector<std::string> NestedSway::ToolEnvironment() const {
  return EnvironmentWith({"WAYLAND_DISPLAY=" + name_, "XDG_RUNTIME_DIR=" + runtime_.string(), "DISPLAY",
                          "HOME=" + home_.string()});
}

std::vector<std::string> NestedSway::Environment(const std::vector<std::string>& changes) const {
  std::vector<std::string> settings = {"WAYLAND_DISPLAY=" + programsDisplay_, "XDG_RUNTIME_DIR=" + runtime_.string(), "DISPLAY",
                                       "SDL_VIDEODRIVER", "HOME=" + home_.string(),
                                       "XDG_DATA_HOME=" + (home_ / "data").string()};
  settings.insert(settings.end(), changes.begin(), changes.end());
  return EnvironmentWith(settings);
}

void NestedSway::Key(const std::string& keys) { outer_->Key(keys); }

PngImage NestedSway::Capture() {
  const fs::path shot = home_ / "screen.png";
  std::error_code error;
  // An earlier picture must not pass for the new one.
  fs::remove(shot, error);
  RunningProgram grim(AsUser({"/usr/bin/grim", shot.string()}), home_, ToolEnvironment());
  if (grim.WaitForExit(30s) != 0) return {};
  return ReadPng(shot.string());
}

bool NestedSway::Command(const std::string& command) {
  RunningProgram swaymsg(AsUser({"/usr/bin/swaymsg", "--socket", ipc_, command}), home_, ToolEnvironment());
  // No exit within the time is an empty optional, which is not equal to 0 and so counts as failure
  // too.
  return swaymsg.WaitForExit(30s) == 0;
}

std::string NestedSway::Tree() {
  RunningProgram swaymsg(AsUser({"/usr/bin/swaymsg", "--socket", ipc_, "--raw", "--type", "get_tree"}), home_,
                         ToolEnvironment());
  // On failure the empty text makes the searches in Focused and SizeOf find nothing: not focused,
  // 0 x 0.
  return swaymsg.WaitForExit(30s) == 0 ? swaymsg.Output() : "";
}

// A window is a node without nodes of its own: the last of a key before its app id in the
// tree is its own.
bool NestedSway::Focused(const std::string& appId) {
  const std::string tree = Tree();
  const std::size_t app = tree.find("\"app_id\": \"" + appId + "\"");
  if (app == std::string::npos) return false;
  const std::size_t focused = tree.rfind("\"focused\": ", app);
  // The 15 characters are the 11 of the key with its quotes, colon and space, and the 4 of "true".
  return focused != std::string::npos && tree.compare(focused, 15, "\"focused\": true") == 0;
}

std::pair<int, int> NestedSway::SizeOf(const std::string& appId) {
  const std::string tree = Tree();
  const std::size_t app = tree.find("\"app_id\": \"" + appId + "\"");
  // The opening quote in the search keeps longer keys that end in "rect", such as "window_rect",
  // from matching.
  const std::size_t rect = app == std::string::npos ? app : tree.rfind("\"rect\": {", app);
  if (rect == std::string::npos) return {0, 0};
  auto number = [&](const std::string& key) {
    const std::size_t at = tree.find("\"" + key + "\": ", rect);
    // A key found past the app id belongs to something else and counts as 0. The 4 skips two
    // quotes, the colon and the space: for "width" the number starts 9 characters on, and atoi
    // stops at what follows it.
    return at == std::string::npos || at > app ? 0 : std::atoi(tree.c_str() + at + key.size() + 4);
  };
  return {number("width"), number("height")};
}

std::vector<std::string> NestedSway::ShortcutsTaken() const { return NonEmptyLines(ReadAll(shortcuts_)); }

// The seatless proxy. A Wayland message is a header of two 32-bit words (the object, then the
// message's size in bytes in the upper half and its opcode in the lower), then its arguments.
namespace {

// Fixed by Wayland's core protocol: the display is object 1 on every connection, get_registry is
// its request 1, and global is event 0 of a registry.
constexpr uint32_t DisplayObject = 1, GetRegistry = 1, RegistryGlobal = 0;
constexpr std::size_t MostDescriptors = 28;  // what libwayland sends with one message at most

// Has no destructor: the descriptors are plain numbers that Close must release once, before the
// entry is dropped.
struct Connection {
  int client = -1, compositor = -1;
  // The client's leftover bytes have already been sent on and are kept only for parsing; the
  // compositor's are held back until their message is whole.
  std::vector<uint8_t> fromClient, fromCompositor;  // bytes not yet a whole message
  std::vector<int> descriptorsToClient;              // from the compositor, not yet passed on
  std::vector<uint32_t> registries;                  // the client's registry objects
};

// Copied because a message may start at an unaligned address in the vector. The caller makes sure
// four bytes are there.
uint32_t Word(const std::vector<uint8_t>& bytes, std::size_t at) {
  uint32_t word;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

// Reads what there is, with any descriptors; false once the other end has gone.
bool Receive(int from, std::vector<uint8_t>& bytes, std::vector<int>& descriptors) {
  uint8_t buffer[4096];
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * MostDescriptors)];
  iovec io{buffer, sizeof buffer};
  msghdr message{};
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  // Close-on-exec keeps passed descriptors out of the programs the tests start meanwhile.
  const ssize_t n = recvmsg(from, &message, MSG_CMSG_CLOEXEC);
  if (n <= 0) return false;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c))
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      // cmsg_len counts the header too: with two descriptors on 64-bit Linux, (24 - 16) / 4 = 2.
      const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      const int* fds = reinterpret_cast<const int*>(CMSG_DATA(c));
      descriptors.insert(descriptors.end(), fds, fds + count);
    }
  bytes.insert(bytes.end(), buffer, buffer + n);
  return true;
}

// Sends bytes with descriptors (closed here once sent); false when the other end has gone.
bool Send(int to, const uint8_t* bytes, std::size_t size, std::vector<int>& descriptors) {
  while (size > 0) {
    // Descriptors travel only with bytes, so with size 0 none are sent. Those beyond 28 stay in
    // the vector for the next round or call.
    const std::size_t count = std::min(descriptors.size(), MostDescriptors);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * MostDescriptors)] = {};
    iovec io{const_cast<uint8_t*>(bytes), size};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    if (count > 0) {
      message.msg_control = control;
      // The buffer's length includes the padding, while cmsg_len below does not, as the receiver
      // works out the count from it.
      message.msg_controllen = CMSG_SPACE(sizeof(int) * count);
      cmsghdr* c = CMSG_FIRSTHDR(&message);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(int) * count);
      std::memcpy(CMSG_DATA(c), descriptors.data(), sizeof(int) * count);
    }
    // Writing to an end that has gone would otherwise raise SIGPIPE and kill the test process.
    const ssize_t n = sendmsg(to, &message, MSG_NOSIGNAL);
    if (n <= 0) return false;
    // The receiver gets duplicates of its own. Erasing ours also keeps them from going twice when
    // the socket took only part of the bytes.
    for (std::size_t i = 0; i < count; ++i) close(descriptors[i]);
    descriptors.erase(descriptors.begin(), descriptors.begin() + static_cast<std::ptrdiff_t>(count));
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The client's requests go on as they come; the proxy only notes the registries it makes.
bool FromClient(Connection& c) {
  std::vector<int> descriptors;
  // Marks where the new bytes begin: with 6 left over and 20 read, the 20 from offset 6 are sent.
  const std::size_t before = c.fromClient.size();
  if (!Receive(c.client, c.fromClient, descriptors)) return false;
  if (!Send(c.compositor, c.fromClient.data() + before, c.fromClient.size() - before, descriptors)) return false;
  std::size_t at = 0;
  while (c.fromClient.size() - at >= 8) {
    const uint32_t object = Word(c.fromClient, at), sizeAndOpcode = Word(c.fromClient, at + 4);
    const std::size_t size = sizeAndOpcode >> 16;
    // A size under 8 would never move past the header, and 0 would loop forever; a message still
    // incomplete waits for the next read.
    if (size < 8 || c.fromClient.size() - at < size) break;
    // A get_registry has the size and opcode word 0x000C0001: 12 bytes, opcode 1, with the new
    // registry's id as its argument. It is noted before the same thread reads any reply.
    if (object == DisplayObject && (sizeAndOpcode & 0xffff) == GetRegistry && size >= 12)
      c.registries.push_back(Word(c.fromClient, at + 8));
    at += size;
  }
  c.fromClient.erase(c.fromClient.begin(), c.fromClient.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

// The compositor's events go on whole, but for the announcements of a seat.
bool FromCompositor(Connection& c) {
  if (!Receive(c.compositor, c.fromCompositor, c.descriptorsToClient)) return false;
  std::size_t at = 0;
  std::vector<uint8_t> passed;
  while (c.fromCompositor.size() - at >= 8) {
    const uint32_t object = Word(c.fromCompositor, at), sizeAndOpcode = Word(c.fromCompositor, at + 4);
    const std::size_t size = sizeAndOpcode >> 16;
    if (size < 8 || c.fromCompositor.size() - at < size) break;
    bool seat = false;
    // Other objects have an event 0 as well, hence the check against the registries. After the
    // 8-byte header come the global's number, the string's length at 12 and the string at 16.
    if ((sizeAndOpcode & 0xffff) == RegistryGlobal && size >= 16 &&
        std::find(c.registries.begin(), c.registries.end(), object) != c.registries.end()) {
      const std::size_t length = Word(c.fromCompositor, at + 12);  // the interface's, with its zero
      // sizeof counts the closing zero, so the length must be 8. The size test keeps the
      // comparison inside the message.
      seat = length == sizeof "wl_seat" && size >= 16 + length &&
             std::memcmp(c.fromCompositor.data() + at + 16, "wl_seat", length) == 0;
    }
    if (!seat) passed.insert(passed.end(), c.fromCompositor.begin() + static_cast<std::ptrdiff_t>(at),
                             c.fromCompositor.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  c.fromCompositor.erase(c.fromCompositor.begin(), c.fromCompositor.begin() + static_cast<std::ptrdiff_t>(at));
  // When nothing was left to pass, the connection stays open and any descriptors wait for the next
  // bytes.
  return passed.empty() || Send(c.client, passed.data(), passed.size(), c.descriptorsToClient);
}

// Also used when the compositor could not be reached; a compositor of -1 only makes that close
// fail.
void Close(Connection& c) {
  close(c.client);
  close(c.compositor);
  for (int fd : c.descriptorsToClient) close(fd);
}

}  // namespace

SeatlessProxy::SeatlessProxy(const fs::path& path, const fs::path& compositorPath)
    : compositor_(UnixSocketAddress(compositorPath)) {
  const sockaddr_un address = UnixSocketAddress(path);
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0 || pipe2(stop_, O_CLOEXEC) != 0)
    throw std::runtime_error("the seatless proxy cannot listen at " + path.string());
  // Started last, because Run reads the listener and the pipe at once.
  thread_ = std::thread([this] { Run(); });
}

// The byte wakes a poll that has no timeout. The descriptors are closed only after the join, since
// Run uses them until then.
SeatlessProxy::~SeatlessProxy() {
  (void)!write(stop_[1], "x", 1);
  thread_.join();
  close(listener_);
  close(stop_[0]);
  close(stop_[1]);
}

void SeatlessProxy::Run() {
  std::vector<Connection> connections;
  for (;;) {
    // Rebuilt each round: 0 is the stop pipe, 1 the listener, and connection i has 2 + 2i for its
    // client and 3 + 2i for the compositor, so connection 1 has 4 and 5.
    std::vector<pollfd> watched = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Connection& c : connections) {
      watched.push_back({c.client, POLLIN, 0});
      watched.push_back({c.compositor, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) break;
    for (std::size_t i = 0; i < connections.size();) {
      Connection& c = connections[i];
      // Any event leads to a read, a hang-up too, so that Receive reports the end. If the client's
      // side fails, the compositor's is not tried.
      const bool open = (watched[2 + 2 * i].revents == 0 || FromClient(c)) &&
                        (watched[3 + 2 * i].revents == 0 || FromCompositor(c));
      if (open) {
        ++i;
        continue;
      }
      Close(c);
      connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
      // Both lists shrink together and i stays: with connection 0 gone, entries 4 and 5 become 2
      // and 3, those of the new connection 0.
      watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(2 + 2 * i), watched.begin() + static_cast<std::ptrdiff_t>(4 + 2 * i));
    }
    // Accepted after the loop, as a new connection has no entries in watched until the next round.
    if (watched[1].revents & POLLIN) {
      Connection c;
      c.client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c.client < 0) continue;
      // Each client needs its own link to sway, because object ids count per connection.
      c.compositor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (c.compositor < 0 || connect(c.compositor, reinterpret_cast<const sockaddr*>(&compositor_), sizeof compositor_) != 0) {
        Close(c);
        continue;
      }
      connections.push_back(std::move(c));
    }
  }
  for (Connection& c : connections) Close(c);
}
