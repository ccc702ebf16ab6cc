/*
 * Installs the build into a scratch prefix once per process and runs the program from there.
 */
#include "install_fixture.h"

namespace fs = std::filesystem;

fs::path* Installed::prefix = nullptr;
RunResult* Installed::install = nullptr;

void Installed::SetUpTestSuite() {
  // Suites derived from this fixture would call this again and share the one install.
  if (prefix != nullptr) return;
  prefix = new fs::path(ScratchFolder("prefix"));
  install = new RunResult(
      RunCommand({"/usr/bin/env", "cmake", "--install", ABC_BUILD_DIR, "--prefix", prefix->string()}, ABC_BUILD_DIR));
}

RunResult Installed::RunInstalled(const std::string& keys, const fs::path& cwd, const std::vector<std::string>& env) {
  return RunHeadlessProgram(*prefix / "bin/abc-corner", keys, cwd, {}, env);
}
