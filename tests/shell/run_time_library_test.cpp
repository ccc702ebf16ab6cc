// The libraries the program opens only when a run first needs them (libcups for the first
// print, libpng for the first shot): where one cannot be loaded, or is there without a call the
// run needs, the run says why and ends as a failure of what needed it, and nothing else is
// affected before then.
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
  // In its place a shared library with none of the calls, else a file that is no library.
  bool withoutCalls;
  const char* keys;
  std::vector<std::string> args;
  int status;
  // What standard error says ("{shots}": the shots folder, "{library}": the file in the
  // library's place).
  std::string errors;
  bool report;  // the runtime error's report on standard output
};

void PrintTo(const Unloadable& u, std::ostream* out) { *out << u.name; }

class LibraryThatCannotBeLoaded : public testing::TestWithParam<Unloadable> {};

void ReplaceIn(std::string& text, const std::string& name, const std::string& value) {
  if (const auto at = text.find(name); at != std::string::npos) text.replace(at, name.size(), value);
}

// A file of the library's name, found first through LD_LIBRARY_PATH.
TEST_P(LibraryThatCannotBeLoaded, EndsWhatNeedsItSayingWhy) {
  const Unloadable& u = GetParam();
  const fs::path folder = ScratchFolder("unloadable");
  const fs::path libraries = folder / "libraries";
  fs::create_directories(libraries);
  if (u.withoutCalls)
    fs::copy_file(ABC_NO_CALLS_LIBRARY, libraries / u.library);
  else
    std::ofstream(libraries / u.library) << "not a library\n";
  const RunResult run = RunHeadless(u.keys, folder, u.args, {"LD_LIBRARY_PATH=" + libraries.string()});
  EXPECT_EQ(run.status, u.status) << run.output << run.errors;
  std::string errors = u.errors;
  ReplaceIn(errors, "{shots}", run.shots.string());
  ReplaceIn(errors, "{library}", (libraries / u.library).string());
  EXPECT_EQ(run.errors, errors);
  EXPECT_EQ(run.output.find("Runtime error ") != std::string::npos, u.report) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryThatCannotBeLoaded,
    testing::Values(
        // The order form is printed through CUPS: the printer is not ready (152).
        Unloadable{"Cups", "libcups.so.2", false, "p y", {"--printer", "cups"}, 152,
                   "abc-corner: printing through CUPS needs libcups.so.2: {library}: file too short\n", true},
        // A libcups without its calls says the first one it lacks.
        Unloadable{"CupsWithoutItsCalls", "libcups.so.2", true, "p y", {"--printer", "cups"}, 152,
                   "abc-corner: printing through CUPS needs libcups.so.2: libcups.so.2 has no cupsCancelJob2\n",
                   true},
        // The first shot, at the menu: the run ends, as with a shot that cannot be written.
        Unloadable{"Png", "libpng16.so.16", false, "a", {}, 2,
                   "abc-corner: a shot cannot be written, the run ends: {shots}/0001.png: {library}: file too short\n",
                   false},
        Unloadable{"PngWithoutItsCalls", "libpng16.so.16", true, "a", {}, 2,
                   "abc-corner: a shot cannot be written, the run ends: {shots}/0001.png: "
                   "libpng16.so.16 has no png_create_info_struct\n",
                   false}),
    [](const testing::TestParamInfo<Unloadable>& param) { return std::string(param.param.name); });

}  // namespace
