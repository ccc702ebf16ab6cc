// The libraries the program opens only when a run first needs them (libcups for the first
// print, libpng for the first shot): where one cannot be loaded, the run says why and ends as
// a failure of what needed it, and nothing else is affected before then.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

struct Unloadable {
  const char* name;
  const char* library;  // the file name the program opens
  const char* keys;
  std::vector<std::string> args;
  int status;
  // What standard error says, from the first shot's path on ("{}": the shots folder).
  std::string errors;
  bool report;  // the runtime error's report on standard output
};

void PrintTo(const Unloadable& u, std::ostream* out) { *out << u.name; }

class LibraryThatCannotBeLoaded : public testing::TestWithParam<Unloadable> {};

// A file of the library's name that is no library, found first through LD_LIBRARY_PATH.
TEST_P(LibraryThatCannotBeLoaded, EndsWhatNeedsItSayingWhy) {
  const Unloadable& u = GetParam();
  const fs::path folder = ScratchFolder("unloadable");
  const fs::path libraries = folder / "libraries";
  fs::create_directories(libraries);
  std::ofstream(libraries / u.library) << "not a library\n";
  const RunResult run = RunHeadless(u.keys, folder, u.args, {"LD_LIBRARY_PATH=" + libraries.string()});
  EXPECT_EQ(run.status, u.status) << run.output << run.errors;
  std::string errors = u.errors;
  if (const auto at = errors.find("{}"); at != std::string::npos) errors.replace(at, 2, run.shots.string());
  EXPECT_EQ(run.errors, errors + (libraries / u.library).string() + ": file too short\n");
  EXPECT_EQ(run.output.find("Runtime error ") != std::string::npos, u.report) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryThatCannotBeLoaded,
    testing::Values(
        // The order form is printed through CUPS: the printer is not ready (152).
        Unloadable{"Cups", "libcups.so.2", "p y", {"--printer", "cups"}, 152,
                   "abc-corner: printing through CUPS needs libcups.so.2: ", true},
        // The first shot, at the menu: the run ends, as with a shot that cannot be written.
        Unloadable{"Png", "libpng16.so.16", "a", {}, 2,
                   "abc-corner: a shot cannot be written, the run ends: {}/0001.png: ", false}),
    [](const testing::TestParamInfo<Unloadable>& param) { return std::string(param.param.name); });

}  // namespace
