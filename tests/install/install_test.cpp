// Installing like a desktop program: what lands where, the checks desktops and software centres
// make of it, its manual, and starting the installed program from its menu entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "both_boards.h"
#include "install_fixture.h"
#include "installed_files.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/png_image.h"

namespace fs = std::filesystem;

namespace {

// The keys of one group of a desktop entry, by default its [Desktop Entry].
std::map<std::string, std::string> ReadDesktopEntry(const fs::path& path, const std::string& group = "Desktop Entry") {
  std::ifstream in(path);
  std::map<std::string, std::string> keys;
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.starts_with("[")) current = line.substr(1, line.find(']') - 1);
    auto eq = line.find('=');
    if (current == group && eq != std::string::npos && line[0] != '#') keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

TEST_F(Installed, EverythingWhereADesktopLooks) {
  ASSERT_EQ(install->status, 0) << install->output << install->errors;
  for (const std::string& file : InstalledFiles()) EXPECT_TRUE(fs::is_regular_file(*prefix / file)) << file;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(*prefix / "share/abc-corner/pictures"))
    pictures += entry.path().extension() == ".GRF";
  EXPECT_EQ(pictures, 47);
}

TEST_F(Installed, IconsAreSquarePicturesOfTheirSize) {
  ASSERT_EQ(install->status, 0);
  for (int size : IconSizes) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    PngImage icon = ReadPng((*prefix / "share/icons/hicolor" / name / "apps/abc-corner.png").string());
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    // A drawing, not an empty or one-coloured square: the middle holds more than one colour.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = size / 4; y < size * 3 / 4; ++y)
      for (int x = size / 4; x < size * 3 / 4; ++x) colours.insert({icon.At(x, y).r, icon.At(x, y).g, icon.At(x, y).b});
    EXPECT_GE(colours.size(), 3u);
  }
}

TEST_F(Installed, TheMenuEntryValidatesAndNamesTheProgram) {
  ASSERT_EQ(install->status, 0);
  const fs::path path = *prefix / "share/applications/abc-corner.desktop";
  RunResult validate = RunCommand({"/usr/bin/env", "desktop-file-validate", path.string()}, *prefix);
  EXPECT_EQ(validate.status, 0) << validate.output << validate.errors;
  // The one hint accepted: the entry is meant to be listed under both Education and Games.
  for (const std::string& line : NonEmptyLines(validate.output + validate.errors))
    EXPECT_NE(line.find("more than one main category"), std::string::npos) << line;
  auto entry = ReadDesktopEntry(path);
  EXPECT_EQ(entry["Name"], "ABC Corner");
  EXPECT_EQ(entry["Exec"], (*prefix / "bin/abc-corner").string());
  EXPECT_EQ(entry["Icon"], "abc-corner");
  EXPECT_EQ(entry["StartupNotify"], "true");
  EXPECT_EQ(entry["Categories"], "Education;Game;KidsGame;");
  EXPECT_EQ(entry.count("Path"), 0u) << "the program finds its pictures from any folder";
  for (const char* key : {"GenericName", "Comment", "Keywords", "StartupWMClass"})
    EXPECT_FALSE(entry[key].empty()) << key;
  // The parent's two other ways to start it, from the entry's menu.
  EXPECT_EQ(entry["Actions"], "child-lock;window;");
  const std::pair<const char*, const char*> actions[] = {{"child-lock", "Play with the child lock"},
                                                          {"window", "Play in a window"}};
  for (const auto& [action, name] : actions) {
    auto group = ReadDesktopEntry(path, std::string("Desktop Action ") + action);
    EXPECT_EQ(group["Name"], name);
    EXPECT_EQ(group["Exec"], (*prefix / "bin/abc-corner").string() + " --" + action);
  }
}

TEST_F(Installed, TheSoftwareCentreListingValidates) {
  ASSERT_EQ(install->status, 0);
  std::vector<fs::path> listings;
  for (const auto& entry : fs::directory_iterator(*prefix / "share/metainfo")) listings.push_back(entry.path());
  ASSERT_EQ(listings.size(), 1u);
  RunResult validate = RunCommand({"/usr/bin/env", "appstreamcli", "validate", "--no-net", "--pedantic",
                                   listings[0].string()},
                                  *prefix);
  EXPECT_EQ(validate.status, 0) << validate.output << validate.errors;
  // The whole installation as a software centre reads it: the listing with its menu entry.
  RunResult tree = RunCommand({"/usr/bin/env", "appstreamcli", "validate-tree", "--no-net", "--pedantic",
                               prefix->string()},
                              *prefix);
  EXPECT_EQ(tree.status, 0) << tree.output << tree.errors;
  const std::string listing = ReadAll(listings[0]);
  for (const char* part : {"<content_rating type=\"oars-1.1\"", "<screenshot type=\"default\">", "<release version=\"",
                           "<launchable type=\"desktop-id\">abc-corner.desktop</launchable>"})
    EXPECT_NE(listing.find(part), std::string::npos) << part;
  // Each screenshot named is one the project has.
  for (std::size_t at = listing.find("/docs/screenshots/"); at != std::string::npos;
       at = listing.find("/docs/screenshots/", at + 1)) {
    const std::string name = listing.substr(at + 1, listing.find('<', at) - at - 1);
    EXPECT_TRUE(fs::is_regular_file(fs::path(ABC_SOURCE_DIR) / name)) << name;
  }
}

// The option names at the start of the help's lines ("  --window ...").
std::vector<std::string> HelpOptions(const std::string& help) {
  std::vector<std::string> options;
  for (const std::string& line : NonEmptyLines(help))
    if (line.rfind("  --", 0) == 0) options.push_back(line.substr(2, line.find(' ', 2) - 2));
  return options;
}

TEST_F(Installed, TheHelpAndTheManualDescribeTheSameOptions) {
  ASSERT_EQ(install->status, 0);
  const fs::path program = *prefix / "bin/abc-corner";
  RunResult help = RunCommand({program.string(), "--help"}, *prefix);
  ASSERT_EQ(help.status, 0) << help.errors;
  for (const std::string& line : NonEmptyLines(help.output)) EXPECT_LE(line.size(), 79u) << line;
  const std::vector<std::string> options = HelpOptions(help.output);
  for (const char* option : {"--window", "--fullscreen", "--printer", "--volume", "--child-lock", "--headless", "--keys",
                             "--keys-file", "--shots", "--trace", "--help", "--version"})
    EXPECT_NE(std::find(options.begin(), options.end(), option), options.end()) << option << " is not in --help";

  const fs::path page = *prefix / "share/man/man6/abc-corner.6.gz";
  RunResult manual = RunCommand({"/usr/bin/env", "man", "-l", "-P", "cat", page.string()}, *prefix, {"MANWIDTH=100"});
  if (manual.status == 127) GTEST_SKIP() << "man is not installed";
  ASSERT_EQ(manual.status, 0) << manual.errors;
  // (An en dash reads as "-" where the locale has no UTF-8.)
  std::string text = manual.output;
  for (auto dash = text.find("\u2013"); dash != std::string::npos; dash = text.find("\u2013"))
    text.replace(dash, std::string("\u2013").size(), "-");
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "ENVIRONMENT",
                              "EXIT STATUS", "EXAMPLES"})
    EXPECT_NE(text.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
  // Each option of the help explained in the manual's OPTIONS, as a paragraph of its own.
  const std::string optionsPart = text.substr(text.find("\nOPTIONS\n"), text.find("\nKEYS\n") - text.find("\nOPTIONS\n"));
  for (const std::string& option : options)
    EXPECT_NE(optionsPart.find("\n       " + option), std::string::npos) << option << " is not in the manual";
  for (const char* variable : {"ABC_CORNER_PRINTER", "ABC_CORNER_VOLUME", "ABC_CORNER_CHILD_LOCK",
                               "ABC_CORNER_PRINT_DELAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "abc-corner.conf"})
    EXPECT_NE(text.find(variable), std::string::npos) << variable;
  // Each exit status a paragraph of its own: its tag alone or followed by its text.
  for (const std::string status : {"0", "1", "2-5", "100", "152-162", "255"})
    EXPECT_TRUE(text.find("\n       " + status + " ") != std::string::npos ||
                text.find("\n       " + status + "\n") != std::string::npos)
        << status;
  // The version the program gives is the manual's.
  RunResult version = RunCommand({program.string(), "--version"}, *prefix);
  const std::string said = version.output.substr(0, version.output.find('\n'));
  EXPECT_NE(NonEmptyLines(text).back().find(said), std::string::npos) << said;
  // The index of manual pages reads its name line.
  RunResult index = RunCommand({"/usr/bin/env", "lexgrog", page.string()}, *prefix);
  if (index.status != 127) {
    EXPECT_EQ(index.status, 0) << index.output << index.errors;
  }
}

TEST_F(Installed, TheGuideIsBesideTheProgramAndItsPictures) {
  ASSERT_EQ(install->status, 0);
  const std::string guide = ReadAll(*prefix / "share/doc/abc-corner/ABC-CORNER.DOC");
  EXPECT_EQ(ReadAll(*prefix / "share/abc-corner/pictures/ABC-CORNER.DOC"), guide);
  // Plain text a parent reads in any viewer: printable ASCII, lines that fit a terminal.
  for (const std::string& line : NonEmptyLines(guide)) {
    EXPECT_LE(line.size(), 76u) << line;
    for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << line;
  }
  // The keys of the menu, and what a parent asks about.
  for (const char* topic : {"THE MAIN MENU", "THE ABC BOARD", "THE NUMBER BOARD", "SHAPES", "SING-ALONG",
                            "PRINTING", "YOUR OWN PICTURES", "--child-lock", "--volume", "--printer"})
    EXPECT_NE(guide.find(topic), std::string::npos) << topic;
}

// The example a parent copies is a settings file the program takes, each of its settings
// written out once uncommented too.
TEST_F(Installed, TheExampleSettingsFileIsOneTheProgramTakes) {
  ASSERT_EQ(install->status, 0);
  const std::string example = ReadAll(*prefix / "share/doc/abc-corner/abc-corner.conf.example");
  std::string uncommented;
  for (const std::string& line : NonEmptyLines(example))
    uncommented += (std::regex_search(line, std::regex("^# [a-z-]+ = ")) ? line.substr(2) : line) + "\n";
  for (const std::string& text : {example, uncommented}) {
    const fs::path config = ScratchFolder("example-config");
    fs::create_directories(config / "abc-corner");
    std::ofstream(config / "abc-corner" / "abc-corner.conf") << text;
    RunResult run = RunHeadlessProgram(*prefix / "bin/abc-corner", "q", ScratchFolder("example-run"), {"--no-print"},
                                       {"XDG_CONFIG_HOME=" + config.string()});
    EXPECT_EQ(run.status, 0) << text << run.errors;
    EXPECT_EQ(run.errors, "") << text;
  }
  for (const char* name : {"child-lock", "volume", "printer", "print-delay", "window"})
    EXPECT_NE(example.find(std::string(name) + " = "), std::string::npos) << name;
}

TEST_F(Installed, StartsFromItsMenuEntryInAnyFolder) {
  ASSERT_EQ(install->status, 0);
  auto entry = ReadDesktopEntry(*prefix / "share/applications/abc-corner.desktop");
  ASSERT_TRUE(entry.count("Exec"));
  // The entry's program in a folder of no pictures.
  EXPECT_TRUE(BothBoardsBuilt(RunHeadlessProgram(entry["Exec"], BothBoards, ScratchFolder("home"))));
}

}  // namespace
