// The program installed once into a scratch prefix, for every test of the installed program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // The installed program on the headless machine, with shots and a trace.
  static RunResult RunInstalled(const std::string& keys, const std::filesystem::path& cwd,
                                const std::vector<std::string>& env = {});
  static std::filesystem::path* prefix;
  static RunResult* install;
};
