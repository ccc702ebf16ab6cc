// abc-corner: the command line, then the program on the chosen machine.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/speaker_wave.h"
#include "platform/backends/headless/headless_machine.h"
#include "platform/backends/sdl/sdl_machine.h"
#include "platform/services/keyboard.h"
#include "platform/services/printer.h"
#include "platform/services/printer_cups.h"
#include "platform/services/termination.h"
#include "shell/startup.h"

namespace {

void Usage(std::FILE* out) {
  std::fputs(
      "Usage: abc-corner [--window | --fullscreen] [--printer DEST] [--volume N]\n"
      "                  [--child-lock]\n"
      "       abc-corner --headless [--keys SCRIPT] [--keys-file FILE] [--shots DIR]\n"
      "                  [--trace FILE] [other options]\n"
      "\n"
      "A picture-and-sound learning program for a young child and a parent.\n"
      "\n"
      "  --window          a window instead of full screen (F11 switches)\n"
      "  --fullscreen      full screen, as without options (F11 switches)\n"
      "  --printer DEST    the order form's printer: cups, cups:QUEUE or a path\n"
      "  --volume N        the speaker's loudness, 0 (silent) to 100\n"
      "  --child-lock      only Ctrl+Alt+Shift+Q leaves; the menu's exits do nothing\n"
      "  --headless        a simulated machine with virtual time, for tests\n"
      "  --keys SCRIPT     its keystrokes: a = <Esc> <F3> +500 (ms) <Shot> ...\n"
      "  --keys-file FILE  more keystrokes from a file, after those before it\n"
      "  --shots DIR       the screen as PNG files each time a key is awaited\n"
      "  --trace FILE      the speaker, keys, console and waits, with their times\n"
      "  --help            this text\n"
      "  --version         the program's name and version\n"
      "\n"
      "Also ABC_CORNER_PRINTER, ABC_CORNER_VOLUME and ABC_CORNER_CHILD_LOCK=1.\n"
      "Pictures (.GRF) are looked up in the working directory, then in\n"
      "~/.local/share/abc-corner/pictures ($XDG_DATA_HOME), then among those\n"
      "installed with the program. See abc-corner(6).\n",
      out);
}

// A volume from 0 to MaxVolume, written as a whole number; nullopt for anything else.
std::optional<int> VolumeOf(const std::string& text) {
  const std::size_t maxDigits = std::to_string(platform::MaxVolume).size();
  if (text.empty() || text.size() > maxDigits || text.find_first_not_of("0123456789") != std::string::npos) return {};
  const int volume = std::stoi(text);
  if (volume > platform::MaxVolume) return {};
  return volume;
}

bool TakeVolume(const std::string& text, const char* from, platform::SdlOptions& options) {
  const std::optional<int> volume = VolumeOf(text);
  if (!volume) {
    std::fprintf(stderr, "abc-corner: %s must be a whole number from 0 to 100, not \"%s\"\n", from, text.c_str());
    return false;
  }
  options.volume = *volume;
  return true;
}

// The longest key script file taken: far more than any script written by hand or by a test.
constexpr std::size_t MostKeyScriptBytes = 1 << 20;

// The whole of a key script file. Only a regular file is read: a folder, FIFO or device
// would give nothing, or keep the run waiting before it starts; and only up to
// MostKeyScriptBytes, so that a file that is no script cannot take the memory.
bool ReadKeyScript(const std::string& path, std::string& text, std::string& error) {
  std::error_code status;
  if (!std::filesystem::is_regular_file(path, status)) {
    error = status ? status.message() : "not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  text.resize(MostKeyScriptBytes + 1);
  if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (!in && !in.eof()) {
    error = std::strerror(errno);
    return false;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > MostKeyScriptBytes) {
    error = "longer than " + std::to_string(MostKeyScriptBytes) + " bytes, more than a key script is";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::CatchTerminationSignals();
  // A reader that goes away (a printer pipe, a trace pipe) is a failed write the caller reports
  // (EPIPE), never a silent end of the process; so is a file grown past the size limit (EFBIG).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // The order form prints through the system's printing, CUPS, unless a path is set.
  platform::SetSystemPrinting(platform::CupsPrinting);
  bool headless = false;
  platform::HeadlessOptions headlessOptions;
  platform::SdlOptions sdlOptions;
  if (const char* volume = std::getenv("ABC_CORNER_VOLUME"); volume != nullptr && *volume != '\0')
    if (!TakeVolume(volume, "ABC_CORNER_VOLUME", sdlOptions)) return 2;
  const char* lockSetting = std::getenv("ABC_CORNER_CHILD_LOCK");
  bool childLock = lockSetting != nullptr && std::strcmp(lockSetting, "1") == 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "abc-corner: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--keys") {
      headlessOptions.keys += " " + value("--keys");
    } else if (arg == "--keys-file") {
      std::string path = value("--keys-file"), text, error;
      if (!ReadKeyScript(path, text, error)) {
        std::fprintf(stderr, "abc-corner: cannot read the key script %s: %s\n", path.c_str(), error.c_str());
        return 2;
      }
      headlessOptions.keys += " " + text;
    } else if (arg == "--shots") {
      headlessOptions.shotsDir = value("--shots");
    } else if (arg == "--trace") {
      headlessOptions.tracePath = value("--trace");
    } else if (arg == "--printer") {
      platform::SetPrinterDestination(value("--printer"));
    } else if (arg == "--volume") {
      if (!TakeVolume(value("--volume"), "--volume", sdlOptions)) return 2;
    } else if (arg == "--window") {
      sdlOptions.windowed = true;
    } else if (arg == "--fullscreen") {
      sdlOptions.windowed = false;
    } else if (arg == "--child-lock") {
      childLock = true;
    } else if (arg == "--help") {
      Usage(stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("abc-corner " ABC_CORNER_VERSION);
      return 0;
    } else {
      std::fprintf(stderr, "abc-corner: unknown argument %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }
  if (!headless && (!headlessOptions.keys.empty() || !headlessOptions.shotsDir.empty() ||
                    !headlessOptions.tracePath.empty())) {
    std::fputs("abc-corner: --keys, --shots and --trace need --headless\n", stderr);
    return 2;
  }

  platform::SetChildLock(childLock);

  std::unique_ptr<platform::Machine> machine;
  std::string error;
  if (headless) {
    const char* resources = std::getenv("ABC_CORNER_TRACE_RESOURCES");
    headlessOptions.traceResources = resources != nullptr && *resources != '\0' && *resources != '0';
    machine = platform::MakeHeadlessMachine(headlessOptions, error);
  } else {
    auto window = platform::MakeSdlMachine(sdlOptions, error);
    // One copy a display: a second start brings the first one's window to the front and ends.
    if (window && !window->ClaimTheDisplay()) return 0;
    machine = std::move(window);
  }
  if (!machine) {
    std::fprintf(stderr, "abc-corner: %s\n", error.c_str());
    return 2;
  }
  platform::SetMachine(machine.release());  // lives for the whole run
  RunProgram();
}
