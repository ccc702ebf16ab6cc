#include "wayland_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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

void GiveToTheUser(const fs::path& path, mode_t mode) {
  if (chmod(path.c_str(), mode) != 0 || (AsRoot() && chown(path.c_str(), SessionUser, SessionUser) != 0))
    throw std::runtime_error("cannot hand " + path.string() + " to the session's user");
}

// The sway configuration: the output, the seat, and a shortcut of the desktop's for each key
// the program must keep in full screen, each writing its name down when it fires.
std::string Configuration(const SwayOptions& options, const fs::path& shortcuts) {
  std::string text = "xwayland disable\n";
  text += "output * resolution " + std::to_string(options.width) + "x" + std::to_string(options.height) + " scale " +
          std::to_string(options.scale) + "\n";
  text += std::string("focus_on_window_activation ") + (options.activationFocuses ? "focus" : "none") + "\n";
  // A window of its own size, as a desktop's window manager gives it, not a tile.
  text += "for_window [app_id=\"abc-corner\"] floating enable\n";
  if (!options.keyboard) text += "seat seat0 fallback false\nseat seat0 attach \"0:0:X11_touch\"\n";
  const std::pair<const char*, const char*> bindings[] = {
      {"Mod1+Tab", "alt+Tab"}, {"--release Super_L", "super"}, {"Mod4+d", "super+d"},
      {"Mod1+F4", "alt+F4"},   {"Mod4+F12", "super+F12"},
  };
  for (const auto& [keys, name] : bindings)
    text += std::string("bindsym ") + keys + " exec echo " + name + " >> " + shortcuts.string() + "\n";
  return text;
}

}  // namespace

NestedSway::NestedSway(SwayOptions options) : outer_(std::make_unique<VirtualDesktop>(options.width, options.height)) {
  std::string pattern = (fs::temp_directory_path() / "abc-corner-sway-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  home_ = root_ / "home";
  runtime_ = root_ / "run";
  shortcuts_ = home_ / "shortcuts";
  fs::create_directories(home_);
  fs::create_directories(runtime_);
  GiveToTheUser(root_, 0755);
  GiveToTheUser(home_, 0755);
  GiveToTheUser(runtime_, 0700);
  const fs::path config = root_ / "sway.conf";
  std::ofstream(config) << Configuration(options, shortcuts_);
  sway_ = std::make_unique<RunningProgram>(
      AsUser({"/usr/bin/sway", "--config", config.string()}), home_,
      EnvironmentWith({"DISPLAY=" + outer_->Name(), "WAYLAND_DISPLAY", "SWAYSOCK", "XDG_RUNTIME_DIR=" + runtime_.string(),
                       "HOME=" + home_.string(), "XDG_CONFIG_HOME=" + (home_ / ".config").string(),
                       "WLR_BACKENDS=x11", "WLR_RENDERER=pixman", "WLR_X11_OUTPUTS=1"}));
  // Sway is ready once its Wayland socket and its command socket are there and the output
  // shows at its size.
  auto findSockets = [&] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(runtime_, error)) {
      const std::string file = entry.path().filename().string();
      if (!entry.is_socket(error)) continue;
      if (file.rfind("wayland-", 0) == 0) name_ = file;
      if (file.rfind("sway-ipc.", 0) == 0) ipc_ = entry.path().string();
    }
    return !name_.empty() && !ipc_.empty();
  };
  if (!WaitUntil(findSockets, 60s) || !WaitUntil([&] { return Capture().width == options.width; }, 60s)) {
    const std::string errors = sway_->Errors();
    throw std::runtime_error("sway did not start: " + errors.substr(errors.size() > 2000 ? errors.size() - 2000 : 0));
  }
}

NestedSway::~NestedSway() {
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

std::vector<std::string> NestedSway::Environment(const std::vector<std::string>& changes) const {
  std::vector<std::string> settings = {"WAYLAND_DISPLAY=" + name_, "XDG_RUNTIME_DIR=" + runtime_.string(), "DISPLAY",
                                       "SDL_VIDEODRIVER", "HOME=" + home_.string(),
                                       "XDG_DATA_HOME=" + (home_ / "data").string()};
  settings.insert(settings.end(), changes.begin(), changes.end());
  return EnvironmentWith(settings);
}

void NestedSway::Key(const std::string& keys) { outer_->Key(keys); }

PngImage NestedSway::Capture() {
  const fs::path shot = home_ / "screen.png";
  std::error_code error;
  fs::remove(shot, error);
  RunningProgram grim(AsUser({"/usr/bin/grim", shot.string()}), home_, Environment({}));
  if (grim.WaitForExit(30s) != 0) return {};
  return ReadPng(shot.string());
}

bool NestedSway::Command(const std::string& command) {
  RunningProgram swaymsg(AsUser({"/usr/bin/swaymsg", "--socket", ipc_, command}), home_, Environment({}));
  return swaymsg.WaitForExit(30s) == 0;
}

bool NestedSway::Focused(const std::string& appId) {
  RunningProgram swaymsg(AsUser({"/usr/bin/swaymsg", "--socket", ipc_, "--raw", "--type", "get_tree"}), home_,
                         Environment({}));
  if (swaymsg.WaitForExit(30s) != 0) return false;
  // A window is a node without nodes of its own: the last "focused" before its app id is its own.
  const std::string tree = swaymsg.Output();
  const std::size_t app = tree.find("\"app_id\": \"" + appId + "\"");
  if (app == std::string::npos) return false;
  const std::size_t focused = tree.rfind("\"focused\": ", app);
  return focused != std::string::npos && tree.compare(focused, 15, "\"focused\": true") == 0;
}

std::vector<std::string> NestedSway::ShortcutsTaken() const { return NonEmptyLines(ReadAll(shortcuts_)); }
