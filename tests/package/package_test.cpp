// The Debian package: what it holds, what it depends on, what lintian says of it, and its
// program run from a scratch root where it was unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "both_boards.h"
#include "installed_files.h"
#include "support/harness.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

// The package is built once for the whole suite, and the tests read the same file through the
// static members. None of them may change it.
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new fs::path(ScratchFolder("package"));
    // The result is kept, not checked, here, so that the tests can show cpack's output when they
    // fail. Running through env finds the tool on the PATH.
    made = new RunResult(RunCommand({"/usr/bin/env", "cpack", "-G", "DEB", "--config",
                                     ABC_BUILD_DIR "/CPackConfig.cmake", "-B", folder->string()},
                                    *folder));
    // If cpack made no package, deb stays null, which is why each test asserts it before using it.
    for (const auto& entry : fs::directory_iterator(*folder))
      if (entry.path().extension() == ".deb") deb = new fs::path(entry.path());
  }
  static fs::path* folder;
  static RunResult* made;
  static fs::path* deb;  // nullptr until made
};
fs::path* Package::folder = nullptr;
RunResult* Package::made = nullptr;
fs::path* Package::deb = nullptr;

TEST_F(Package, IsNamedByItsVersionAndArchitecture) {
  ASSERT_EQ(made->status, 0) << made->output << made->errors;
  ASSERT_NE(deb, nullptr) << made->output;
  // The architecture is asked of dpkg, so the name is right on whichever machine runs the test: on
  // amd64 it ends in _amd64.deb. If dpkg printed nothing, at(0) throws and the test fails.
  RunResult arch = RunCommand({"/usr/bin/env", "dpkg", "--print-architecture"}, *folder);
  EXPECT_EQ(deb->filename().string(), std::string(ABC_PACKAGE_FILE) + "_" + NonEmptyLines(arch.output).at(0) + ".deb");
}

TEST_F(Package, HoldsTheInstalledProgramUnderUsr) {
  ASSERT_NE(deb, nullptr) << made->output << made->errors;
  RunResult contents = RunCommand({"/usr/bin/env", "dpkg-deb", "--contents", deb->string()}, *folder);
  ASSERT_EQ(contents.status, 0) << contents.errors;
  std::set<std::string> files;
  int pictures = 0;
  for (const std::string& line : NonEmptyLines(contents.output)) {
    // The path is what follows the first "./" of a listing line, so "./usr/bin/abc-corner" is kept
    // as "usr/bin/abc-corner".
    const std::string path = line.substr(line.find("./") + 2);
    files.insert(path);
    // The size is tested first because size() - 4 is unsigned and would wrap on a shorter path.
    // The comparison adds 1 or 0.
    pictures += path.size() > 4 && path.compare(path.size() - 4, 4, ".GRF") == 0;
  }
  for (const std::string& file : InstalledFiles()) EXPECT_EQ(files.count("usr/" + file), 1u) << file;
  EXPECT_EQ(pictures, 47);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  for (const std::string& file : files) EXPECT_EQ(file.rfind("usr/", 0), 0u) << file;
}

TEST_F(Package, DependsOnWhatThePlayingNeedsAlone) {
  ASSERT_NE(deb, nullptr);
  RunResult field = RunCommand({"/usr/bin/env", "dpkg-deb", "--field", deb->string(), "Depends"}, *folder);
  ASSERT_EQ(field.status, 0) << field.errors;
  const std::string depends = field.output;
  for (const char* library : {"libsdl2-2.0-0", "libcups2", "libpng16-16", "libjpeg62-turbo", "libc6", "libdecor-0-plugin-1-cairo"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  // These are looked for anywhere in the field, so "-dev" rules out every development package at
  // once.
  for (const char* buildOnly : {"-dev", "googletest", "cmake", "xvfb", "clang", "hershey", "noto", "librsvg"})
    EXPECT_EQ(depends.find(buildOnly), std::string::npos) << buildOnly << " in " << depends;
}

TEST_F(Package, LintianFindsNoErrorOrWarning) {
  ASSERT_NE(deb, nullptr);
  RunResult lintian = RunCommand({"/usr/bin/env", "lintian", "--suppress-tags", "running-with-root-privileges",
                                  deb->string()},
                                 *folder);
  // 127 is the status env gives when it cannot find the command.
  if (lintian.status == 127) GTEST_SKIP() << "lintian is not installed";
  // The lines are judged, not the exit status, so lintian's other remarks do not fail the test.
  for (const std::string& line : NonEmptyLines(lintian.output))
    EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
}

// The package is extracted, not installed, so the system is left unchanged and the program runs
// from inside the scratch root.
TEST_F(Package, ItsProgramBuildsBothBoardsFromAnEmptyFolder) {
  ASSERT_NE(deb, nullptr);
  const fs::path root = ScratchFolder("root");
  RunResult unpack = RunCommand({"/usr/bin/env", "dpkg-deb", "--extract", deb->string(), root.string()}, *folder);
  ASSERT_EQ(unpack.status, 0) << unpack.errors;
  EXPECT_TRUE(BothBoardsBuilt(RunHeadlessProgram(root / "usr/bin/abc-corner", BothBoards, ScratchFolder("empty"))));
  // Its menu entry starts the program where the package puts it.
  const std::string entry = ReadAll(root / "usr/share/applications/abc-corner.desktop");
  // The line ends on both sides make this match a whole line, so an Exec with arguments or another
  // path fails. The path is the installed one, not the scratch root's.
  EXPECT_NE(entry.find("\nExec=/usr/bin/abc-corner\n"), std::string::npos) << entry;
}

}  // namespace
