/*
 * Turns the command line, the environment and a settings file into one checked Settings.
 * ReadSettings drives it: each place first puts its raw text into a list of named values, and a
 * place of lower rank fills in just the names still open. TakeGiven then converts the merged list,
 * so a value that was overruled is not checked. The harness's options, the printer's timeout and
 * the two trace switches skip the list and go straight into Settings. Whatever cannot be used is
 * reported on standard error and ends the run with status 2, except a bad printer timeout, which
 * falls back to its default.
 */
#include "shell/settings.h"

#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/open_without_waiting.h"
#include "platform/services/xdg_folder.h"

namespace {

constexpr const char* Program = "abc-corner";
// A settings file is a few lines; anything larger is not one.
constexpr std::size_t MostSettingsFileBytes = 64 * 1024;
// How much of a value that cannot be used is shown back.
constexpr std::size_t MostEchoedBytes = 40;
// Nine digits, so the number fits an int and std::stol cannot overflow on text that
// TakeWholeNumber has let through by length.
constexpr int MostPrintDelaySeconds = 999999999;
constexpr int DefaultPrinterTimeoutMs = 30000;
constexpr int MostPrinterTimeoutMs = 3600000;

// Goes to standard output for --help and to standard error after an unknown argument. The 600
// seconds in the text repeat the default in TakeGiven; change both together.
void Usage(std::FILE* out) {
  std::fputs(
      "Usage: abc-corner [--window | --fullscreen] [--printer DEST] [--volume N]\n"
      "                  [--child-lock] [--print-delay SECONDS] [--no-print]\n"
      "       abc-corner --headless [--keys SCRIPT] [--keys-file FILE] [--shots DIR]\n"
      "                  [--trace FILE] [other options]\n"
      "\n"
      "A picture-and-sound learning program for a young child and a parent.\n"
      "\n"
      "  --window          a window instead of full screen (F11 switches)\n"
      "  --fullscreen      full screen, as without options (F11 switches)\n"
      "  --printer DEST    the order form's printer: cups, cups:QUEUE, a path or none\n"
      "  --no-print        the order form prints nothing (as --printer none)\n"
      "  --print-delay SECONDS  no form printed within this time of the last one\n"
      "                    (600 under the child lock, else 0)\n"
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
      "Also ABC_CORNER_PRINTER, ABC_CORNER_VOLUME, ABC_CORNER_CHILD_LOCK=yes and\n"
      "ABC_CORNER_PRINT_DELAY, and the settings file\n"
      "~/.config/abc-corner/abc-corner.conf ($XDG_CONFIG_HOME): the command line wins\n"
      "over the environment, the environment over the file. Pictures (.GRF) are\n"
      "looked up in the working directory, then in\n"
      "~/.local/share/abc-corner/pictures ($XDG_DATA_HOME), then among those\n"
      "installed with the program. See abc-corner(6).\n",
      out);
}

// A value as it may be shown in a message: printable, and no longer than a line's part.
std::string Echo(std::string_view value) {
  // Works byte by byte: a tab or a control character comes out as "?", so a message stays on its
  // line. A value of 41 bytes shows its first 40 and then "...". The cast matters because isprint
  // is undefined for a negative char.
  std::string shown;
  for (char ch : value.substr(0, MostEchoedBytes)) shown += std::isprint(static_cast<unsigned char>(ch)) ? ch : '?';
  if (value.size() > MostEchoedBytes) shown += "...";
  return shown;
}

// A setting as given, and where: "--volume", "ABC_CORNER_VOLUME", "FILE line 3: volume".
struct Given {
  std::string value;
  // Names the place in the error messages, so it has to travel with the value when a later one
  // replaces it.
  std::string from;
  bool inverted = false;  // fullscreen = yes in the file is window = no
};

// The settings a parent may set in each of the three places, by their names in the file.
struct Known {
  const char* name;         // in the file, and the option's name
  const char* environment;  // the variable, or null
};
// ParseSettingsFile accepts these names plus fullscreen, and ReadEnvironment walks the same table.
// A new entry also needs its handling in TakeGiven, and its name in the list that
// ParseSettingsFile prints for an unknown one.
constexpr Known Settable[] = {
    {"child-lock", "ABC_CORNER_CHILD_LOCK"}, {"volume", "ABC_CORNER_VOLUME"},
    {"printer", "ABC_CORNER_PRINTER"},       {"print-delay", "ABC_CORNER_PRINT_DELAY"},
    {"window", nullptr},
};
// What one place gives, each setting once at most, by its name in the file.
using GivenSettings = std::vector<std::pair<std::string, Given>>;

// The pointer leads into the vector, so it is good until the next Set, Unset or emplace_back on
// that list. Null means that no place so far has given the setting.
const Given* Find(const GivenSettings& given, std::string_view name) {
  for (const auto& [settingName, value] : given)
    if (settingName == name) return &value;
  return nullptr;
}

// The last one wins within a place: "--volume 20 --volume 60" leaves 60. Replacing the old entry
// keeps each name in the list once, which Find relies on, as it stops at the first match.
void Set(GivenSettings& given, const std::string& name, Given value) {
  for (auto& [settingName, old] : given)
    if (settingName == name) {
      old = std::move(value);
      return;
    }
  given.emplace_back(name, std::move(value));
}

void Unset(GivenSettings& given, std::string_view name) {
  std::erase_if(given, [&](const auto& setting) { return setting.first == name; });
}

// Returns false so that a reader can report and give up in one statement: return Fail(...).
bool Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Program, message.c_str());
  return false;
}

// Yes or no: 1 yes true on, 0 no false off, in any case.
bool TakeYesNo(const Given& given, bool& value) {
  // Lowers a copy, so the message below shows the word as it was typed. On failure value keeps
  // what it had.
  std::string word = given.value;
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* yes : {"1", "yes", "true", "on"})
    if (word == yes) return value = true, true;
  for (const char* no : {"0", "no", "false", "off"})
    if (word == no) return value = false, true;
  return Fail(given.from + " must be yes or no (1, yes, true, on or 0, no, false, off), not \"" + Echo(given.value) + "\"");
}

// A whole number from 0 to most, in decimal digits only.
bool TakeWholeNumber(const Given& given, int most, const char* what, int& value) {
  const std::string& text = given.value;
  // The length is tested before std::stol, which would throw on a number too long for it. With
  // most = 100 three digits are allowed: "007" gives 7, "250" is refused by its value and "0050"
  // by its length. A sign or a space is refused as no digit.
  const std::size_t maxDigits = std::to_string(most).size();
  if (text.empty() || text.size() > maxDigits || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stol(text) > most)
    return Fail(given.from + " must be " + what + ", not \"" + Echo(text) + "\"");
  value = static_cast<int>(std::stol(text));
  return true;
}

// The longest key script file taken: far more than any script written by hand or by a test.
constexpr std::size_t MostKeyScriptBytes = 1 << 20;

// The whole of a key script file. Only a regular file is read: a folder, FIFO or device
// would give nothing, or keep the run waiting before it starts; and only up to
// MostKeyScriptBytes, so that a file that is no script cannot take the memory.
bool ReadKeyScript(const std::string& path, std::string& text) {
  std::error_code status;
  std::string error;
  if (!std::filesystem::is_regular_file(path, status)) {
    error = status ? status.message() : "not a regular file";
  } else {
    std::ifstream in(path, std::ios::binary);
    // Asks for one byte more than is allowed, to tell a full file from one too long: 1048576 bytes
    // end in eof and pass, while 1048577 fill the buffer and are refused.
    text.resize(MostKeyScriptBytes + 1);
    if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the fail bit along with eof, and that is the normal
    // case. Failure without eof means that the open or the read itself went wrong.
    if (!in && !in.eof()) {
      error = std::strerror(errno);
    } else {
      text.resize(static_cast<std::size_t>(in.gcount()));
      if (text.size() <= MostKeyScriptBytes) return true;
      error = "longer than " + std::to_string(MostKeyScriptBytes) + " bytes, more than a key script is";
    }
  }
  return Fail("cannot read the key script " + path + ": " + error);
}

// The settings file's text; a missing file is an empty one.
bool ReadSettingsFile(const std::string& path, std::string& text) {
  bool regular = false;
  const int fd = platform::OpenWithoutWaiting(path, O_RDONLY, platform::OtherThanAFile::Refused, &regular);
  if (fd < 0) {
    // ENOTDIR means that a part of the path is not a folder, so there is no such file either. text
    // stays as it came, and the parser finds no lines in it.
    if (errno == ENOENT || errno == ENOTDIR) return true;
    return Fail("cannot read the settings file " + path + ": " + std::strerror(errno));
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no error; the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close, which may overwrite errno.
      const int error = errno;
      close(fd);
      return Fail("cannot read the settings file " + path + ": " + std::strerror(error));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Checked after each block, so an oversized file is given up at most one buffer past the limit
    // instead of being read whole.
    if (text.size() > MostSettingsFileBytes) {
      close(fd);
      return Fail("the settings file " + path + " is over " + std::to_string(MostSettingsFileBytes / 1024) +
                  " KB: it is not a settings file");
    }
  }
  close(fd);
  return true;
}

// Returns a view into the caller's text, which must outlive it. Dropping "\r" lets files with
// Windows line ends through; text of blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// "name = value" lines, "#" comments and blank lines. An empty value leaves the setting unset.
bool ParseSettingsFile(const std::string& path, const std::string& text, GivenSettings& file) {
  std::string_view rest = text;
  for (int number = 1; !rest.empty(); ++number) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // Steps past the newline, or to the end when the last line has none. The loop therefore ends
    // on an empty rest, and a final newline does not count as another line.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const std::string where = path + " line " + std::to_string(number);
    // A "#" starts a comment anywhere in the line, so "volume = 40 # quiet" gives 40, and no value
    // can contain a "#".
    const std::string_view content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    // Splits at the first "=", so a value may hold more of them: "printer = /tmp/a=b" gives
    // "/tmp/a=b".
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) return Fail(where + ": not a \"name = value\" line: \"" + Echo(content) + "\"");
    std::string name(Trimmed(content.substr(0, equals)));
    std::string value(Trimmed(content.substr(equals + 1)));
    const bool known = std::any_of(std::begin(Settable), std::end(Settable),
                                   [&](const Known& k) { return name == k.name; });
    if (!known && name != "fullscreen")
      return Fail(where + ": no setting is called \"" + Echo(name) +
                  "\" (child-lock, volume, printer, print-delay, window, fullscreen)");
    // Both names share one entry, so of a window line and a fullscreen line the later one counts.
    // The entry remembers the name as written for messages, and whether to flip the answer.
    const std::string setting = name == "fullscreen" ? "window" : name;
    // An empty value also takes back an earlier line: "volume = 40" followed by "volume =" leaves
    // the volume unset.
    if (value.empty())
      Unset(file, setting);
    else
      Set(file, setting, {value, where + ": " + name, name == "fullscreen"});
  }
  return true;
}

// Starts above the range of a character, so no option's code can be mistaken for the "?" that
// getopt_long returns on an error.
enum Option : int {
  Headless = 256, Keys, KeysFile, Shots, Trace, Printer, NoPrint, PrintDelay, Volume, Window,
  FullScreen, ChildLock, Help, Version,
};
constexpr option Options[] = {
    {"headless", no_argument, nullptr, Headless},     {"keys", required_argument, nullptr, Keys},
    {"keys-file", required_argument, nullptr, KeysFile}, {"shots", required_argument, nullptr, Shots},
    {"trace", required_argument, nullptr, Trace},     {"printer", required_argument, nullptr, Printer},
    {"no-print", no_argument, nullptr, NoPrint},      {"print-delay", required_argument, nullptr, PrintDelay},
    {"volume", required_argument, nullptr, Volume},   {"window", no_argument, nullptr, Window},
    {"fullscreen", no_argument, nullptr, FullScreen}, {"child-lock", no_argument, nullptr, ChildLock},
    {"help", no_argument, nullptr, Help},             {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// The command line: the harness's options into settings, the player's into given.
std::optional<int> ReadCommandLine(int argc, char** argv, Settings& settings, GivenSettings& given) {
  opterr = 0;  // the messages below say it in our words
  optind = 1;
  // Options are acted on in the order given: --help or --version ends the run at once, before
  // later arguments and before the settings file is read, so a broken file does not stand in the
  // way.
  for (int c; (c = getopt_long(argc, argv, "", Options, nullptr)) != -1;) {
    switch (c) {
      case Headless: settings.headless = true; break;
      case Keys: settings.keys += " " + std::string(optarg); break;
      case KeysFile: {
        std::string text;
        if (!ReadKeyScript(optarg, text)) return 2;
        // The space keeps the last keystroke of one piece apart from the first of the next. Pieces
        // from --keys and --keys-file line up in command line order.
        settings.keys += " " + text;
        break;
      }
      case Shots: settings.shotsDir = optarg; break;
      case Trace: settings.tracePath = optarg; break;
      case Printer: Set(given, "printer", {optarg, "--printer"}); break;
      case NoPrint: Set(given, "printer", {"none", "--no-print"}); break;
      case PrintDelay: Set(given, "print-delay", {optarg, "--print-delay"}); break;
      case Volume: Set(given, "volume", {optarg, "--volume"}); break;
      case Window: Set(given, "window", {"yes", "--window"}); break;
      case FullScreen: Set(given, "window", {"no", "--fullscreen"}); break;
      case ChildLock: Set(given, "child-lock", {"yes", "--child-lock"}); break;
      case Help: Usage(stdout); return 0;
      case Version: std::printf("abc-corner %s\n", ABC_CORNER_VERSION); return 0;
      default: {  // a known option without its value names itself in optopt
        const std::string arg = Echo(argv[optind - 1]);
        if (optopt != 0) {
          std::fprintf(stderr, "%s: %s needs a value\n", Program, arg.c_str());
          return 2;
        }
        std::fprintf(stderr, "%s: unknown argument %s\n", Program, arg.c_str());
        Usage(stderr);
        return 2;
      }
    }
  }
  // What is left from optind on belongs to no option; the program takes no plain arguments.
  if (optind < argc) {
    std::fprintf(stderr, "%s: unknown argument %s\n", Program, Echo(argv[optind]).c_str());
    Usage(stderr);
    return 2;
  }
  // Tested after the loop, so --headless may come after the options that need it. A key script
  // counts even when empty, because the space put before it makes keys non-empty.
  if (!settings.headless && (!settings.keys.empty() || !settings.shotsDir.empty() || !settings.tracePath.empty())) {
    std::fputs("abc-corner: --keys, --shots and --trace need --headless\n", stderr);
    return 2;
  }
  return std::nullopt;
}

// Reads the environment's settings that the command line leaves open.
void ReadEnvironment(GivenSettings& given) {
  for (const Known& known : Settable) {
    // A name already on the command line is passed over, and so is window, which has no variable.
    if (known.environment == nullptr || Find(given, known.name) != nullptr) continue;
    const char* value = std::getenv(known.environment);
    // An empty variable counts as unset and leaves the setting to the file.
    if (value != nullptr && *value != '\0') Set(given, known.name, {value, known.environment});
  }
}

int PrinterTimeoutSetting() {
  const char* setting = std::getenv("ABC_CORNER_PRINTER_TIMEOUT_MS");
  if (setting == nullptr || *setting == '\0') return DefaultPrinterTimeoutMs;
  char* end = nullptr;
  const long ms = std::strtol(setting, &end, 10);
  // Trailing text such as "500ms" fails on *end. A number too large for long comes back as the
  // largest long and fails the upper limit. The message spells out 3600000, so it must change with
  // MostPrinterTimeoutMs.
  if (*end != '\0' || ms <= 0 || ms > MostPrinterTimeoutMs) {
    std::fprintf(stderr, "abc-corner: ABC_CORNER_PRINTER_TIMEOUT_MS=%s is not a time from 1 to 3600000 ms; using %d\n",
                 Echo(setting).c_str(), DefaultPrinterTimeoutMs);
    return DefaultPrinterTimeoutMs;
  }
  return static_cast<int>(ms);
}

// The player's settings, each from the first place that gives it.
bool TakeGiven(const GivenSettings& given, Settings& settings) {
  auto at = [&](const char* name) { return Find(given, name); };
  // The child lock has to be settled first, since the default print delay below depends on it.
  if (const Given* g = at("child-lock"); g != nullptr && !TakeYesNo(*g, settings.childLock)) return false;
  if (const Given* g = at("window")) {
    if (!TakeYesNo(*g, settings.windowed)) return false;
    // With fullscreen = yes, TakeYesNo sets windowed to true and this turns it to false.
    if (g->inverted) settings.windowed = !settings.windowed;
  }
  if (const Given* g = at("volume");
      g != nullptr && !TakeWholeNumber(*g, platform::MaxVolume, "a whole number from 0 to 100", settings.volume))
    return false;
  if (const Given* g = at("printer")) settings.printer = g->value;
  // Just the default: a print-delay given in any place replaces it, even 0 under the child lock.
  settings.printDelaySeconds = settings.childLock ? 600 : 0;
  if (const Given* g = at("print-delay");
      g != nullptr && !TakeWholeNumber(*g, MostPrintDelaySeconds, "a whole number of seconds", settings.printDelaySeconds))
    return false;
  return true;
}

}  // namespace

std::string SettingsFilePath() { return platform::XdgFolder("XDG_CONFIG_HOME", ".config", "abc-corner/abc-corner.conf"); }

std::optional<int> ReadSettings(int argc, char** argv, Settings& settings) {
  GivenSettings given;
  if (std::optional<int> status = ReadCommandLine(argc, argv, settings, given)) return status;
  ReadEnvironment(given);
  GivenSettings file;
  // An empty path means there is no folder to look in, and the file is skipped. A line that cannot
  // be parsed ends the run even if its setting is also on the command line.
  if (const std::string path = SettingsFilePath(); !path.empty()) {
    std::string text;
    if (!ReadSettingsFile(path, text) || !ParseSettingsFile(path, text, file)) return 2;
  }
  // Only what neither the command line nor the environment gives.
  for (auto& [name, value] : file)
    if (Find(given, name) == nullptr) given.emplace_back(name, std::move(value));
  if (!TakeGiven(given, settings)) return 2;
  settings.printerTimeoutMs = PrinterTimeoutSetting();
  const char* resources = std::getenv("ABC_CORNER_TRACE_RESOURCES");
  // Looks at the first character alone: "1" or "yes" switches it on, "0" leaves it off, and an
  // empty variable is as good as none. The frames switch below works alike.
  settings.traceResources = resources != nullptr && *resources != '\0' && *resources != '0';
  const char* frames = std::getenv("ABC_CORNER_TRACE_FRAMES");
  settings.traceFrames = frames != nullptr && *frames != '\0' && *frames != '0';
  return std::nullopt;
}
