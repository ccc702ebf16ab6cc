// The keyboard queue: capacity, extended keys in two halves, waiting without consuming.
#include <gtest/gtest.h>

#include "platform/backends/headless/key_script.h"
#include "platform/platform.h"
#include "support/recording_machine.h"

namespace {

using platform::Keystroke;

// Posts keystrokes into the platform's queue, or lets the recording machine hand them over during
// a wait, and checks what ReadKey and KeyPressed then report. SetUp starts the recording machine
// before each fixture test, and the tests count on an empty queue and zero waits at that point.
// The last two tests need no machine: they check how key names and script text become the
// keystrokes and tokens that such a queue is fed with.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { machine = &StartRecordingMachine(); }
  RecordingMachine* machine = nullptr;
};

TEST_F(Keyboard, ExtendedKeysArriveAsZeroThenTheScanCode) {
  platform::PostKeystroke({0, 61});
  platform::PostKeystroke({'a', 30});
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed()) << "the scan code is still to come";
  EXPECT_EQ(ReadKey(), 61);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, HoldsFifteenKeystrokesAndDropsMore) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(platform::PostKeystroke({static_cast<uint8_t>('a' + i), 0}));
  EXPECT_FALSE(platform::PostKeystroke({'z', 0}));
  // The refused 'z' must not have displaced anything: the reads give 'a' up to 'a' + 14, which is
  // 'o', in posting order.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ReadKey(), 'a' + i);
  EXPECT_FALSE(KeyPressed());
}

// ReadKey returns an extended key in two reads, but capacity counts keystrokes: fifteen F1 keys
// fit, although they take thirty reads to empty.
TEST_F(Keyboard, AnExtendedKeyIsOneKeystrokeInTheQueue) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(platform::PostKeystroke({0, 59}));
  EXPECT_FALSE(platform::PostKeystroke({0, 59}));
}

TEST_F(Keyboard, KeyPressedNeverConsumes) {
  platform::PostKeystroke({'q', 16});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(KeyPressed());
  platform::WaitUntilKeyPressed();
  EXPECT_EQ(machine->waits, 0) << "a pending key is no wait";
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(Keyboard, ReadKeyWaitsForTheMachine) {
  // Nothing is queued yet, so ReadKey has to wait, and the machine delivers its typed keys during
  // that wait.
  machine->typed = {{'x', 45}};
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(machine->waits, 1);
  machine->typed = {{'y', 21}};
  platform::WaitUntilKeyPressed();
  // The count is cumulative: one wait from ReadKey above and one from here. The ReadKey that
  // follows finds the key pending.
  EXPECT_EQ(machine->waits, 2);
  EXPECT_EQ(ReadKey(), 'y') << "the wait left it pending";
}

TEST(KeyNames, ScanCodesAsTheBiosGivesThem) {
  struct Case {
    const char* name;
    int ch, scan;
  };
  const Case cases[] = {
      {"Esc", 27, 1},     {"Enter", 13, 28},  {"Backspace", 8, 14}, {"Tab", 9, 15},     {"Space", 32, 57},
      {"F1", 0, 59},      {"F3", 0, 61},      {"F10", 0, 68},       {"F11", 0, 133},    {"F12", 0, 134},
      {"Shift+F1", 0, 84}, {"Shift+F5", 0, 88}, {"Ctrl+F1", 0, 94},  {"Alt+F10", 0, 113}, {"Home", 0, 71},
      {"Up", 0, 72},      {"PgUp", 0, 73},    {"Left", 0, 75},      {"Right", 0, 77},   {"End", 0, 79},
      {"Down", 0, 80},    {"PgDn", 0, 81},    {"Ins", 0, 82},       {"Del", 0, 83},     {"Alt+Q", 0, 16},
      {"Alt+P", 0, 25},   {"Alt+A", 0, 30},   {"Alt+L", 0, 38},     {"Alt+Z", 0, 44},   {"Alt+M", 0, 50},
      {"Alt+1", 0, 120},  {"Alt+0", 0, 129},  {"Alt+=", 0, 131},    {"Ctrl+A", 1, 30},  {"Ctrl+Z", 26, 44},
  };
  for (const Case& c : cases) {
    auto key = platform::NamedKey(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->ch, c.ch) << c.name;
    // Scan codes are compared just for extended keys, where ch is 0, and for the Ctrl names:
    // Ctrl+A must give 1 with scan 30. For Esc or Space the character alone is checked.
    if (c.ch == 0 || c.name[0] == 'C') {
      EXPECT_EQ(key->scan, c.scan) << c.name;
    }
  }
  for (const char* bad : {"F13", "F0", "Alt+", "Shift+A", "Nothing", "Ctrl+1"})
    EXPECT_FALSE(platform::NamedKey(bad).has_value()) << bad;
}

TEST(KeyScripts, TokensAndErrors) {
  std::vector<platform::ScriptToken> tokens;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript("a + +250 <F3> <Shot> <Ctrl+Break>", tokens, error)) << error;
  // Six words make five tokens, because +250 is no token of its own: it becomes the delay of the
  // <F3> after it.
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].key.ch, 'a');
  EXPECT_EQ(tokens[1].key.ch, '+') << "a plus alone is the plus key";
  EXPECT_FALSE(tokens[1].timed);
  EXPECT_TRUE(tokens[2].timed);
  EXPECT_EQ(tokens[2].delay, 250u);
  EXPECT_EQ(tokens[2].key.scan, 61);
  EXPECT_EQ(tokens[3].kind, platform::ScriptToken::Shot);
  EXPECT_EQ(tokens[4].kind, platform::ScriptToken::Break);
  for (const char* bad : {"<Nope>", "ab", "+x a", "<>"}) {
    tokens.clear();
    EXPECT_FALSE(platform::ParseKeyScript(bad, tokens, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
