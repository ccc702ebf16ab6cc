// The child lock: the menu's single-key exits, the break key and taps do not leave; the
// parent's key (Ctrl+Alt+Shift+Q) does, gracefully from the menu and at once from elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyed_run.h"
#include "support/harness.h"

namespace {

// Runs the whole program on scripted keys, with and without the lock option, and compares the
// traces, sounds and output of the runs. A trace that ends in "stop" means the keys ran out while
// the program was still going, and one that ends in "exit N" means the program left by itself.
// Most tests pair a locked run with an open or shorter one, so the expected times and sounds come
// from that run and not from fixed numbers.
const std::vector<std::string> Lock = {"--child-lock"};

// The speaker's events from time t on.
std::vector<std::string> SoundsFrom(const RunResult& run, uint64_t t) {
  // Times are stored relative to t, so an event at 1500 with t at 1200 becomes "300 sound" and so
  // on, and lists from different runs can be compared.
  std::vector<std::string> sounds;
  for (const TraceEvent& e : run.trace)
    if (e.time >= t && (e.what.rfind("sound", 0) == 0 || e.what == "nosound"))
      sounds.push_back(std::to_string(e.time - t) + " " + e.what);
  return sounds;
}

TEST(ChildLock, TheMenusExitsBreakAndTheExitsLineDoNothing) {
  // Each ends the run from the menu without the lock; with it the menu goes on: the "q" after
  // it draws the menu afresh and chimes a second time.
  const char* exits[] = {"=", "x", "X", "<F3>", "<Shift+F5>", "<Alt+1>", "<Ctrl+Break>", "<Tap 215,253>"};
  for (const char* key : exits) {
    SCOPED_TRACE(key);
    // Without the lock the key itself must end the run, so the "q" after it goes unused.
    RunResult open = RunKeys(std::string(key) + " q");
    ASSERT_FALSE(open.trace.empty()) << open.errors;
    EXPECT_EQ(open.trace.back().what, "exit " + std::to_string(open.status)) << open.TraceText();

    RunResult locked = RunKeys(std::string(key) + " q", Lock);
    EXPECT_EQ(locked.status, 0);
    ASSERT_FALSE(locked.trace.empty()) << locked.errors;
    EXPECT_EQ(locked.trace.back().what, "stop") << locked.TraceText();
    EXPECT_EQ(locked.MenuChimes(), 2) << locked.TraceText();
    EXPECT_EQ(locked.output, "");
  }
}

TEST(ChildLock, TheExitsLineTypesNoKeyUnderTheLock) {
  RunResult locked = RunKeys("<Tap 215,253> <Tap 300,253>", Lock);
  EXPECT_TRUE(locked.Events("key").empty()) << locked.TraceText();
  RunResult open = RunKeys("<Tap 215,253>");
  ASSERT_EQ(open.Events("key").size(), 1u);
  // 88 is the character code of 'X': without the lock, a tap on the exits line types that key.
  EXPECT_EQ(open.Events("key")[0].what, "key 88");
}

TEST(ChildLock, TheBreakKeyDoesNothingOnAnyScreen) {
  // Each script first leaves the menu for another screen, then breaks there, then gives a key to
  // go on with.
  for (const char* script : {"a <Ctrl+Break> q", "i <Ctrl+Break> <Space>", "l 1 +2000 <Ctrl+Break> q",
                             "p <Ctrl+Break> n"}) {
    SCOPED_TRACE(script);
    RunResult locked = RunKeys(script, Lock);
    ASSERT_FALSE(locked.trace.empty()) << locked.errors;
    EXPECT_EQ(locked.trace.back().what, "stop") << locked.TraceText();
    EXPECT_EQ(locked.output.find("^C"), std::string::npos);
    RunResult open = RunKeys(script);
    EXPECT_EQ(open.status, 255);
  }
}

TEST(ChildLock, TheParentsKeyAtTheMenuIsTheGracefulExit) {
  // The same farewell as X without the lock, from the key on.
  RunResult locked = RunKeys("<Ctrl+Alt+Shift+Q>", Lock);
  RunResult open = RunKeys("x");
  EXPECT_EQ(locked.status, 0);
  ASSERT_FALSE(locked.trace.empty()) << locked.errors;
  EXPECT_EQ(locked.trace.back().what, "exit 0");
  // Both scripts hold a single key, so the time of the key in the open run also marks the request
  // in the locked one.
  const uint64_t asked = open.Events("key")[0].time;
  // Guards the comparison below, which would also pass if both lists were empty.
  ASSERT_GT(SoundsFrom(open, asked).size(), 20u);
  EXPECT_EQ(SoundsFrom(locked, asked), SoundsFrom(open, asked));
  EXPECT_EQ(locked.Shot("last.png").pixels, open.Shot("last.png").pixels);
  EXPECT_EQ(locked.output, open.output);
}

TEST(ChildLock, TheParentsKeyElsewhereIsTheQuickExit) {
  // From every other screen, at its next key read: no farewell, no menu again.
  const char* screens[] = {"a", "n", "i", "s", "c", "l", "p", "a a", "a s", "n o", "l 3", "s <Space> <Space>"};
  for (const char* reach : screens) {
    SCOPED_TRACE(reach);
    // This run stops where the screen waits for its next key, which gives the time, key count,
    // chimes and sounds that the second run must not exceed.
    RunResult before = RunKeys(reach, Lock);
    ASSERT_FALSE(before.trace.empty()) << before.errors;
    ASSERT_EQ(before.trace.back().what, "stop");
    // The "q x" at the end is bait: if the parent's key were ignored, these keys would be typed
    // and show up in the trace.
    RunResult run = RunKeys(std::string(reach) + " <Ctrl+Alt+Shift+Q> q x", Lock);
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.trace.empty()) << run.errors;
    EXPECT_EQ(run.trace.back().what, "exit 0") << run.TraceText();
    EXPECT_EQ(run.trace.back().time, before.trace.back().time) << "left at once";
    EXPECT_EQ(run.Events("key").size(), before.Events("key").size()) << "nothing typed after it was taken";
    EXPECT_EQ(run.MenuChimes(), before.MenuChimes());
    EXPECT_EQ(SoundsFrom(run, 0), SoundsFrom(before, 0)) << "not a sound more";
  }
}

TEST(ChildLock, TheParentsKeyDuringASongLeavesWhenTheBoardNextLooksAtTheKeys) {
  RunResult song = RunKeys("a s", Lock);
  RunResult run = RunKeys("a s +2000 <Ctrl+Alt+Shift+Q> q", Lock);
  ASSERT_FALSE(run.trace.empty()) << run.errors;
  EXPECT_EQ(run.trace.back().what, "exit 0") << run.TraceText();
  EXPECT_EQ(run.MenuChimes(), 1);
  ASSERT_FALSE(song.trace.empty()) << song.errors;
  // The key comes 2000 ms after the song's start but is not looked at until the song is over, so
  // this run ends at the same time as the one without it.
  EXPECT_EQ(run.trace.back().time, song.trace.back().time) << "at the song's end";
}

TEST(ChildLock, WithoutTheLockTheParentsKeyIsAltQ) {
  RunResult run = RunKeys("<Ctrl+Alt+Shift+Q> q");
  ASSERT_EQ(run.Events("key").size(), 2u) << run.TraceText();
  // Alt+Q is an extended key, traced as 0 and then its scan code 16. It does not leave the menu,
  // and the "q" after it brings the second chime.
  EXPECT_EQ(run.Events("key")[0].what, "key 0 16");
  ASSERT_FALSE(run.trace.empty()) << run.errors;
  EXPECT_EQ(run.trace.back().what, "stop");
  EXPECT_EQ(run.MenuChimes(), 2);
}

TEST(ChildLock, TheEnvironmentTurnsItOnWithOne) {
  struct Case {
    const char* setting;
    bool locked;
  };
  const Case cases[] = {{"ABC_CORNER_CHILD_LOCK=1", true}, {"ABC_CORNER_CHILD_LOCK=0", false},
                        {"ABC_CORNER_CHILD_LOCK=", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The "=" key leaves the menu only when the lock is off, so the last trace event shows whether
    // the setting took effect. No option is passed, which leaves the environment as the one
    // difference between the cases.
    RunResult run = RunKeys("= q", {}, {c.setting});
    ASSERT_FALSE(run.trace.empty()) << run.errors;
    EXPECT_EQ(run.trace.back().what, c.locked ? "stop" : "exit 0") << run.TraceText();
  }
}

}  // namespace
