// Long runs of random keystrokes through every screen: the program only ever ends through one
// of its exits, holds no more memory or files at the end than at the start, and the menu can
// always be reached again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>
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
// What keys with modifiers type. A key with two of Ctrl, Alt and Shift held types what it types
// with one of them alone (Alt counts first, then Ctrl, then Shift), so keystrokes of keys with
// one modifier, as these and the others above, stand for keys with two.
const std::vector<std::string> ModifiedKeys = {
    "<Alt+X>", "<Alt+Q>", "<Alt+F4>", "<Ctrl+F4>", "<Shift+F3>", "<Ctrl+F3>", "<Alt+F3>", "<Ctrl+Q>", "<Ctrl+W>",
    "<Ctrl+X>", "<Ctrl+C>", "<Alt+=>", "<Alt+->", "<Alt+0>", "<Shift+F10>", "<Alt+F10>", "<Ctrl+F10>", "<Alt+Z>"};

struct Script {
  std::string keys;
  bool mayBreak = false;
};

// A tap at a random point of the page.
std::string RandomTap(std::mt19937& random) {
  return "<Tap " + std::to_string(random() % 640) + "," + std::to_string(random() % 350) + ">";
}

// A random script; its tail of Q's and "=" leads back to the menu from any nesting and out.
// Under the child lock the ways out are typed often, and taps and keys with modifiers too.
Script RandomScript(unsigned seed, int length, bool locked = false) {
  std::mt19937 random(seed);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  Script script;
  int rebuilds = 0;
  for (int i = 0; i < length; ++i) {
    if (random() % 4 == 0) script.keys += "+" + std::to_string(random() % 6000 + 1) + " ";
    unsigned roll = static_cast<unsigned>(random() % 1000);
    std::string key = roll < 2 ? pick(EndingKeys) : roll < 3 ? "<Ctrl+Break>" : roll < 850 ? pick(ScreenKeys) : pick(OtherKeys);
    if (locked) {
      key = roll < 60    ? pick(EndingKeys)
            : roll < 80  ? "<Ctrl+Break>"
            : roll < 250 ? RandomTap(random)
            : roll < 350 ? pick(ModifiedKeys)
            : roll < 850 ? pick(ScreenKeys)
                         : pick(OtherKeys);
    }
    if (key == "<Ctrl+Break>") script.mayBreak = true;
    if (key == "a" || key == "A" || key == "n" || key == "N" || key == "<F7>") ++rebuilds;
    script.keys += key + " ";
  }
  for (int i = 0; i < rebuilds + 10; ++i) script.keys += "q ";
  script.keys += "=";
  return script;
}

struct Outcome {
  unsigned seed;
  RunResult run;
  bool mayBreak;
  bool locked = false;
  bool noPrinter = false;
};

// One run of a random script, recording only the trace (shots would cost more than the run).
// With noPrinter, the order form goes to the system's default printer on a machine whose
// print server is not there at all: every printed form is a runtime error.
Outcome RunSeed(unsigned seed, bool locked = false, bool noPrinter = false) {
  Script script = RandomScript(seed, noPrinter ? 5000 : 900, locked);
  std::filesystem::path dir = ScratchFolder("random-run");
  std::ofstream(dir / "keys.txt") << script.keys;
  std::vector<std::string> env = {"ABC_CORNER_TRACE_RESOURCES=1"};
  if (locked) env.push_back("ABC_CORNER_CHILD_LOCK=1");
  std::string printer = (dir / "prn.txt").string();
  if (noPrinter) {
    printer = "cups";
    env.push_back("CUPS_SERVER=" + (dir / "no-print-server.sock").string());
  }
  RunResult run = RunCommand({ABC_CORNER_EXE, "--headless", "--keys-file", (dir / "keys.txt").string(), "--trace",
                              (dir / "trace.txt").string(), "--printer", printer},
                             PicturesFolder(), env);
  run.trace = ReadTrace(dir / "trace.txt");
  return {seed, std::move(run), script.mayBreak, locked, noPrinter};
}

void CheckOutcome(const Outcome& o) {
  const RunResult& run = o.run;
  SCOPED_TRACE("seed " + std::to_string(o.seed));
  ASSERT_FALSE(run.trace.empty());
  const std::string last = run.trace.back().what;
  if (o.noPrinter) {
    // Each printed form is the printer's error, reported, and the program starts again.
    const std::regex report("Runtime error ([0-9]+) at ");
    for (auto m = std::sregex_iterator(run.output.begin(), run.output.end(), report); m != std::sregex_iterator(); ++m)
      EXPECT_EQ((*m)[1], "152");
  } else {
    EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
  }
  if (o.locked) {
    // Nothing a child types leaves: the run goes on until the script is used up.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(last, "stop");
    EXPECT_EQ(run.output.find("^C"), std::string::npos);
  } else if (run.status == 255) {
    EXPECT_TRUE(o.mayBreak);
    EXPECT_EQ(last, "exit 255");
    EXPECT_TRUE(run.output.size() >= 4 && run.output.substr(run.output.size() - 4) == "^C\r\n");
  } else {
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(last, "exit 0") << "the menu was not reached again: the script ran out";
  }
  // At every wait no heap is held and the same files are open as at the first, but for the
  // printer while the order form asks its question (a file printer holds none until Y).
  const std::regex line("resources heap ([0-9]+) files ([0-9]+) printer (open|closed)");
  int baseFiles = -1;
  for (const TraceEvent& e : run.Events("resources")) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(e.what, m, line)) << e.what;
    EXPECT_EQ(m[1], "0") << "heap held at " << e.time;
    const int files = std::stoi(m[2]);
    if (baseFiles < 0) baseFiles = files;
    if (m[3] == "open")
      ASSERT_LE(files, baseFiles + 1) << "at " << e.time;
    else
      ASSERT_EQ(files, baseFiles) << "at " << e.time;
  }
  EXPECT_GE(baseFiles, 0) << "no wait recorded its resources";
}

// Runs of these seeds, as many at a time as there are processors.
std::vector<Outcome> RunSeeds(unsigned seeds, bool locked, bool noPrinter = false) {
  const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
  std::vector<Outcome> outcomes(seeds);
  std::atomic<unsigned> next{0};
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (unsigned i; (i = next++) < seeds;) outcomes[i] = RunSeed(i + 1, locked, noPrinter);
    });
  for (std::thread& t : pool) t.join();
  return outcomes;
}

// Many seeds; together they cover at least two hours of program time and every screen.
TEST(SoakRandomRun, EveryRunEndsThroughAnExitWithFlatResources) {
  constexpr unsigned Seeds = 200;
  std::vector<Outcome> outcomes = RunSeeds(Seeds, false);

  uint64_t programTime = 0;
  std::set<std::string> screens;
  for (const Outcome& o : outcomes) {
    CheckOutcome(o);
    if (!o.run.trace.empty()) programTime += o.run.trace.back().time;
    for (const TraceEvent& e : o.run.trace) {
      if (e.what == "sound 210") screens.insert("the ABC song");
      if (e.what == "sound 1000") screens.insert("the colours lesson's chirp");
      if (e.what == "console \"You have version 1.0\"") screens.insert("the order form");
      if (e.what == "sound 648") screens.insert("a song or the farewell");
    }
  }
  EXPECT_GE(programTime, 2u * 3600 * 1000) << "program time covered, in ms";
  std::printf("%u runs, %llu ms of program time\n", Seeds, static_cast<unsigned long long>(programTime));
  EXPECT_EQ(screens.size(), 4u);
}

}  // namespace

namespace {

// Under the child lock, the exits, the break key, taps anywhere and keys with modifiers typed
// again and again never end a run, and every screen is still reached.
TEST(SoakRandomRun, UnderTheChildLockNoRunEnds) {
  constexpr unsigned Seeds = 60;
  std::vector<Outcome> outcomes = RunSeeds(Seeds, true);
  std::set<std::string> screens;
  for (const Outcome& o : outcomes) {
    CheckOutcome(o);
    for (const TraceEvent& e : o.run.trace) {
      if (e.what == "sound 210") screens.insert("the ABC song");
      if (e.what == "sound 1000") screens.insert("the colours lesson's chirp");
      if (e.what == "console \"You have version 1.0\"") screens.insert("the order form");
    }
  }
  EXPECT_EQ(screens.size(), 3u);
}

}  // namespace

namespace {

// Under the child lock on a machine with no printer at all, where every Y of the order form is
// a runtime error, the program starts again each time and no run ends: long runs, of 5000 keys.
TEST(SoakRandomRun, UnderTheChildLockWithNoPrinterNoRunEnds) {
  constexpr unsigned Seeds = 40;
  std::vector<Outcome> outcomes = RunSeeds(Seeds, true, true);
  int restarts = 0;
  for (const Outcome& o : outcomes) {
    CheckOutcome(o);
    for (auto at = o.run.output.find("Runtime error"); at != std::string::npos; at = o.run.output.find("Runtime error", at + 1))
      ++restarts;
  }
  EXPECT_GE(restarts, static_cast<int>(Seeds)) << "the printer's error came up in most runs";
}

}  // namespace
