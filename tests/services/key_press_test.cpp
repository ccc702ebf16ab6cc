// A key press given to the program: what it types, what it posts and whether it switches full
// screen, with the child lock on and off; a key or tap that finds the queue full is not typed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/key_meaning.h"
#include "platform/platform.h"
#include "platform/services/taps.h"
#include "support/recording_machine.h"

namespace {

using platform::KeyModifiers;
using platform::KeyPress;
using platform::Keystroke;

// Raised by the handler that SetUp installs, and lowered before each case so that one case's exit
// cannot count for the next.
bool parentLeft = false;
void ParentLeaves() { parentLeft = true; }

class KeyPresses : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRecordingMachine();
    parentLeft = false;
    platform::SetParentExit(ParentLeaves);
  }
  // The lock, the exit handler, the tap zones and the queue are set through free functions and
  // outlive the fixture object, so they are put back here for whatever test runs next in the
  // process.
  void TearDown() override {
    platform::SetChildLock(false);
    platform::SetParentExit(nullptr);
    platform::ClearTapZones();
    platform::ResetKeyboard();
  }
};

constexpr KeyModifiers CtrlAltShift{.shift = true, .ctrl = true, .alt = true};

TEST_F(KeyPresses, EachIsTypedPostedOrSwitchesAsTheChildLockAndFullScreenHaveIt) {
  // What a press causes apart from typing. The two outcomes show differently: a break makes
  // KeyPressed true, while the parent's way out raises parentLeft and leaves KeyPressed false.
  enum Posted { Nothing, TheBreak, TheParentsWayOut };
  struct Case {
    const char* what;
    KeyPress press;
    bool childLock, fullScreen;
    // Empty when nothing is typed. A ch of 0 marks an extended key, which is then known by its
    // scan code.
    std::optional<Keystroke> typed;  // what joins the queue
    Posted posted;
    bool switchesFullScreen;
  };
  const KeyPress ctrlPause{.pause = true, .held = {.ctrl = true}};
  const KeyPress parentsKey{.key = &platform::LetterKey('Q'), .held = CtrlAltShift};
  const KeyPress f11{.key = &platform::FunctionKey(11)};
  const KeyPress ctrlF11{.key = &platform::FunctionKey(11), .held = {.ctrl = true}};
  // Several presses appear with the lock off and on, since the lock changes their result.
  // Ctrl+Pause posts a break only without it, and the parent's key is ordinary typing until the
  // lock makes it the way out. Under the lock F11 still enters full screen but no longer leaves
  // it.
  const Case cases[] = {
      {"Ctrl+A", {.key = &platform::LetterKey('A'), .held = {.ctrl = true}}, false, false, Keystroke{1, 30}, Nothing, false},
      {"a typed with the key", {.typed = 'a'}, true, true, Keystroke{'a', 30}, Nothing, false},
      {"Shift+F1", {.key = &platform::FunctionKey(1), .held = {.shift = true}}, false, false, Keystroke{0, 84}, Nothing, false},
      {"Pause alone", {.pause = true}, false, false, std::nullopt, Nothing, false},
      {"Ctrl+Pause", ctrlPause, false, false, std::nullopt, TheBreak, false},
      {"Ctrl+Pause under the lock", ctrlPause, true, false, std::nullopt, Nothing, false},
      {"the parent's key", parentsKey, false, false, Keystroke{0, 16}, Nothing, false},
      {"the parent's key under the lock", parentsKey, true, false, std::nullopt, TheParentsWayOut, false},
      {"F11 in a window", f11, false, false, std::nullopt, Nothing, true},
      {"F11 at full screen", f11, false, true, std::nullopt, Nothing, true},
      {"F11 in a window under the lock", f11, true, false, std::nullopt, Nothing, true},
      {"F11 at full screen under the lock", f11, true, true, std::nullopt, Nothing, false},
      {"Ctrl+F11 at full screen under the lock", ctrlF11, true, true, std::nullopt, Nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the keyboard first keeps a keystroke or pending break of the previous case out of
    // this one's KeyPressed check.
    platform::ResetKeyboard();
    platform::SetChildLock(c.childLock);
    parentLeft = false;
    // Full screen is passed in as a plain value and the switch comes back as a request, so the
    // test needs no window.
    const platform::KeyTaken taken = platform::TakeKeyPress(c.press, c.fullScreen);
    EXPECT_EQ(taken.switchFullScreen, c.switchesFullScreen);
    EXPECT_EQ(taken.typed, c.typed.has_value());
    if (c.typed) {
      EXPECT_EQ(taken.meaning.key.ch, c.typed->ch);
      EXPECT_EQ(taken.meaning.key.scan, c.typed->scan);
    }
    // The queue holds what was typed, and a pending break shows as a key pressed; the parent's
    // way out is taken at that check.
    EXPECT_EQ(KeyPressed(), c.typed.has_value() || c.posted == TheBreak);
    EXPECT_EQ(parentLeft, c.posted == TheParentsWayOut);
    if (c.typed) {
      EXPECT_EQ(static_cast<uint8_t>(ReadKey()), c.typed->ch);
      // An extended key takes two reads: Shift+F1 gives 0 and then 84. Ctrl+A gives just its 1,
      // and its scan code 30 is seen only in the result checked above.
      if (c.typed->ch == 0) {
        EXPECT_EQ(static_cast<uint8_t>(ReadKey()), c.typed->scan);
      }
      EXPECT_FALSE(KeyPressed()) << "typed once";
    }
  }
}

TEST_F(KeyPresses, AKeyOrATapThatFindsTheQueueFullIsNotTyped) {
  // Both corners belong to the zone: the tap at 199, 149 below still hits, while the one at x = 99
  // misses by a single pixel.
  static constexpr platform::TapZone Zones[] = {{100, 100, 199, 149, 'B'}};
  platform::SetTapZones(Zones);
  // Filling must succeed to the last key, or the refusals that follow would not be due to a full
  // queue.
  for (int i = 0; i < platform::KeyQueueCapacity; ++i)
    ASSERT_TRUE(platform::TakeKeyPress({.typed = 'z'}, false).typed) << "key " << i + 1;
  EXPECT_FALSE(platform::TakeKeyPress({.typed = 'y'}, false).typed);
  EXPECT_FALSE(platform::TakeKeyPress({.key = &platform::LetterKey('Q'), .held = CtrlAltShift}, false).typed)
      << "the parent's key without the lock is Alt+Q, and finds the queue full too";
  EXPECT_EQ(platform::PostTap(150, 120), std::nullopt);
  // Reading back exactly the z's shows that the refused y, Alt+Q and tap left nothing behind, not
  // even one half of the extended key's two codes.
  for (int i = 0; i < platform::KeyQueueCapacity; ++i) EXPECT_EQ(ReadKey(), 'z');
  EXPECT_FALSE(KeyPressed());

  // With room again, the tap types its key, and one where no zone lies types nothing.
  EXPECT_EQ(platform::PostTap(99, 120), std::nullopt);
  // The tap yields a whole keystroke, with the scan code of the B key beside the character.
  const std::optional<Keystroke> tapped = platform::PostTap(199, 149);
  ASSERT_TRUE(tapped.has_value());
  EXPECT_EQ(tapped->ch, 'B');
  EXPECT_EQ(tapped->scan, 48);
  EXPECT_EQ(ReadKey(), 'B');
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
