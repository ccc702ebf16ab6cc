// The place a runtime error report gives belongs to the call that failed: each of the program's
// error sites reports the place it has always reported, whatever code moves around it. These
// are the reports a parent reads out to us.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

struct SiteCase {
  const char* what;
  std::function<void(const fs::path& folder)> prepare;  // what goes wrong in the folder
  const char* keys;
  const char* printer;  // relative to the folder; "" for none
  const char* report;   // the last line on standard output
  int status;
};

// The program's own pictures, in a folder of the case's own.
fs::path FolderWithPictures(const std::string& name) {
  fs::path folder = ScratchFolder(name);
  for (const auto& entry : fs::directory_iterator(PicturesFolder()))
    if (entry.path().extension() == ".GRF") fs::copy_file(entry.path(), folder / entry.path().filename());
  return folder;
}

const SiteCase Cases[] = {
    {"ACardMissing", [](const fs::path& f) { fs::remove(f / "a.GRF"); }, "a", "",
     "Runtime error 002 at 0B6A:0015.\r\n", 2},
    {"ACardThatIsAFolder",
     [](const fs::path& f) {
       fs::remove(f / "a.GRF");
       fs::create_directory(f / "a.GRF");
     },
     "a", "", "Runtime error 005 at 0B6A:0015.\r\n", 5},
    {"ACardCutShort", [](const fs::path& f) { fs::resize_file(f / "a.GRF", 100); }, "a", "",
     "Runtime error 100 at 0B6A:0018.\r\n", 100},
    {"APrinterInAFolderThatIsNotThere", [](const fs::path&) {}, "p y", "nowhere/form.txt",
     "Runtime error 003 at 774A:0069.\r\n", 3},
    {"APrinterOutOfPaper", [](const fs::path&) {}, "p y", "/dev/full", "Runtime error 159 at 774A:005B.\r\n", 159},
};

class ErrorSite : public testing::TestWithParam<SiteCase> {};

TEST_P(ErrorSite, ReportsItsOwnPlace) {
  const SiteCase& c = GetParam();
  fs::path folder = FolderWithPictures(std::string("site-") + c.what);
  c.prepare(folder);
  std::vector<std::string> args;
  if (*c.printer != '\0') args = {"--printer", fs::path(c.printer).is_absolute() ? c.printer : (folder / c.printer).string()};
  RunResult run = RunHeadless(c.keys, folder, args);
  EXPECT_EQ(run.status, c.status) << run.output << run.errors;
  EXPECT_TRUE(run.output.ends_with(c.report)) << "[" << run.output << "]";
}

INSTANTIATE_TEST_SUITE_P(Sites, ErrorSite, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<SiteCase>& test) { return std::string(test.param.what); });

}  // namespace
