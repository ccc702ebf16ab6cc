// Long runs of random keystrokes through every screen: the program only ever ends through one
// of its exits, holds no more memory or files at the end than at the start, and the menu can
// always be reached again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// Keys the screens listen for, typed often; anything else now and then.
const std::vector<std::string> ScreenKeys = {
    "i", "a", "n", "s", "c", "l", "p", "q", "Q", "A", "N", "S", "C", "L", "I", "P", "o", "O",
    "1", "2", "3", "4", "5", "y", "Y", "q", "q", "s", "o", "a", "n"};
const std::vector<std::string> OtherKeys = {
    "<Esc>", "<Enter>", "<Space>", "<Tab>", "<Backspace>", "<F1>", "<F7>", "<F10>", "<F12>",
    "<Shift+F1>", "<Ctrl+F2>", "<Alt+F3>", "<Home>", "<End>", "<Up>", "<Down>", "<Left>", "<Right>",
    "<PgUp>", "<PgDn>", "<Ins>", "<Del>", "<Alt+A>", "<Alt+Q>", "<Alt+2>", "<Ctrl+A>", "<Ctrl+Z>",
    "z", "b", "7", "0", "!", "+", "-", "~", "Z"};
// Keys that end the run from the menu, typed rarely so runs are long.
const std::vector<std::string> EndingKeys = {"x", "X", "=", "<F3>", "<Shift+F5>", "<Alt+1>"};

struct Script {
  std::string keys;
  bool mayBreak = false;
};

// A random script; its tail of Q's and "=" leads back to the menu from any nesting and out.
Script RandomScript(unsigned seed, int length) {
  std::mt19937 random(seed);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  Script script;
  int rebuilds = 0;
  for (int i = 0; i < length; ++i) {
    if (random() % 4 == 0) script.keys += "+" + std::to_string(random() % 6000 + 1) + " ";
    unsigned roll = static_cast<unsigned>(random() % 1000);
    std::string key = roll < 2 ? pick(EndingKeys) : roll < 3 ? "<Ctrl+Break>" : roll < 850 ? pick(ScreenKeys) : pick(OtherKeys);
    if (key == "<Ctrl+Break>") script.mayBreak = true;
    if (key == "a" || key == "A" || key == "n" || key == "N" || key == "<F7>") ++rebuilds;
    script.keys += key + " ";
  }
  for (int i = 0; i < rebuilds + 10; ++i) script.keys += "q ";
  script.keys += "=";
  return script;
}

class RandomRun : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomRun, EndsThroughAnExitWithFlatResources) {
  const unsigned seed = GetParam();
  Script script = RandomScript(seed, 900);
  std::filesystem::path printer = ScratchFolder("printer") / "prn.txt";
  RunResult run = RunHeadless(script.keys, PicturesFolder(), {"--printer", printer.string()},
                              {"ABC_CORNER_TRACE_RESOURCES=1"});
  SCOPED_TRACE("seed " + std::to_string(seed));
  ASSERT_FALSE(run.trace.empty());
  const std::string last = run.trace.back().what;
  EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
  if (run.status == 255) {
    EXPECT_TRUE(script.mayBreak);
    EXPECT_EQ(last, "exit 255");
    EXPECT_TRUE(run.output.size() >= 4 && run.output.substr(run.output.size() - 4) == "^C\r\n");
  } else {
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(last, "exit 0") << "the menu was not reached again: the script ran out";
  }
  // At every wait no heap is held and the same files are open as at the first, but for the
  // printer while the order form asks its question.
  const std::regex line("resources heap ([0-9]+) files ([0-9]+) printer (open|closed)");
  int baseFiles = -1;
  auto resources = run.Events("resources");
  ASSERT_FALSE(resources.empty());
  for (const TraceEvent& e : resources) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(e.what, m, line)) << e.what;
    EXPECT_EQ(m[1], "0") << "heap held at " << e.time;
    int files = std::stoi(m[2]) - (m[3] == "open" ? 1 : 0);
    if (baseFiles < 0) baseFiles = files;
    ASSERT_EQ(files, baseFiles) << "at " << e.time;
  }
  RecordProperty("program_ms", std::to_string(run.trace.back().time));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRun, ::testing::Range(1u, 49u));

// The scripts above, taken together, cover at least two hours of program time.
TEST(RandomRunScripts, CoverTwoHoursOfProgramTime) {
  uint64_t delays = 0;
  for (unsigned seed = 1; seed < 49; ++seed) {
    std::string keys = RandomScript(seed, 900).keys;
    std::regex delay("\\+([0-9]+)");
    for (auto it = std::sregex_iterator(keys.begin(), keys.end(), delay); it != std::sregex_iterator(); ++it)
      delays += std::stoull((*it)[1]);
  }
  EXPECT_GE(delays, 2u * 3600 * 1000);
}

}  // namespace
