// Installing like a desktop program, and starting the installed program from its menu entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "install_fixture.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> ReadDesktopEntry(const fs::path& path) {
  std::ifstream in(path);
  std::map<std::string, std::string> keys;
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq != std::string::npos && line[0] != '#' && line[0] != '[') keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}


TEST_F(Installed, EverythingWhereADesktopLooks) {
  ASSERT_EQ(install->status, 0) << install->output << install->errors;
  for (const char* file : {"bin/abc-corner", "share/applications/abc-corner.desktop",
                           "share/icons/hicolor/scalable/apps/abc-corner.svg", "share/man/man6/abc-corner.6"})
    EXPECT_TRUE(fs::is_regular_file(*prefix / file)) << file;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(*prefix / "share/abc-corner/pictures"))
    pictures += entry.path().extension() == ".GRF";
  EXPECT_EQ(pictures, 47);
  RunResult validate = RunCommand({"/usr/bin/env", "desktop-file-validate",
                                   (*prefix / "share/applications/abc-corner.desktop").string()},
                                  *prefix);
  EXPECT_EQ(validate.status, 0) << validate.output << validate.errors;
  EXPECT_EQ(validate.output.find("error"), std::string::npos) << validate.output;
  RunResult manual = RunCommand({"/usr/bin/env", "man", "-l", "-P", "cat", (*prefix / "share/man/man6/abc-corner.6").string()},
                                *prefix, {"MANWIDTH=80"});
  if (manual.status != 127) {  // man itself may not be installed
    EXPECT_NE(manual.output.find("abc-corner"), std::string::npos) << manual.errors;
  }
}

TEST_F(Installed, StartsFromItsMenuEntryAmongItsPictures) {
  ASSERT_EQ(install->status, 0);
  auto entry = ReadDesktopEntry(*prefix / "share/applications/abc-corner.desktop");
  ASSERT_TRUE(entry.count("Exec") && entry.count("Path"));
  EXPECT_EQ(entry["Path"], (*prefix / "share/abc-corner/pictures").string());
  EXPECT_EQ(entry["Exec"], (*prefix / "bin/abc-corner").string());
  EXPECT_EQ(entry["Icon"], "abc-corner");
  // The entry's program in the entry's folder: both boards load every picture, then "=".
  fs::path trace = ScratchFolder("installed-run") / "trace.txt";
  RunResult run = RunCommand({entry["Exec"], "--headless", "--keys", "a q n q =", "--trace", trace.string()}, entry["Path"]);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
  std::ifstream lines(trace);
  std::stringstream text;
  text << lines.rdbuf();
  EXPECT_NE(text.str().find("exit 0"), std::string::npos);
}

}  // namespace
