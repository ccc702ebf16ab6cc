// Taps and clicks: a tap on what a screen offers types the key it names, through the same
// queue as typed keys; a tap where nothing is offered does nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keyed_run.h"
#include "support/harness.h"

namespace {

constexpr char None = '\0';

// Colours of the 16 by number, as the screens draw them.
constexpr int Black = 0, Blue = 1, Red = 4, Yellow = 14, White = 15;

struct TapCase {
  const char* where;  // what the tap lands on
  const char* reach;  // the keys that bring up the screen
  int x, y;           // the tap
  char key;           // what it types; None for nothing
  int shown;          // a colour the screen shows at (or right around) the point
};

std::string Tap(int x, int y) { return "<Tap " + std::to_string(x) + "," + std::to_string(y) + ">"; }

// The screen a script brings up, run once per script.
const RunResult& Reached(const std::string& reach) {
  static std::map<std::string, RunResult> runs;
  auto found = runs.find(reach);
  if (found == runs.end()) found = runs.emplace(reach, RunKeys(reach)).first;
  return found->second;
}

// Whether the shot shows that colour within 4 pixels of the point.
bool ShowsNear(const PngImage& shot, int x, int y, int color) {
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < shot.width && py < shot.height && ColorIndex(shot.At(px, py)) == color)
        return true;
    }
  return false;
}

void Check(const TapCase& c) {
  SCOPED_TRACE(std::string(c.where) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
  const RunResult& before = Reached(c.reach);
  ASSERT_FALSE(before.trace.empty()) << before.errors;
  ASSERT_EQ(before.trace.back().what, "stop") << before.TraceText();
  ASSERT_TRUE(ShowsNear(before.Shot("last.png"), c.x, c.y, c.shown)) << "the point is not on what the case says";

  RunResult run = RunKeys(std::string(c.reach) + " " + Tap(c.x, c.y));
  const std::size_t typedBefore = before.Events("key ").size();
  auto keys = run.Events("key ");
  if (c.key == None) {
    EXPECT_EQ(keys.size(), typedBefore) << run.TraceText();
    EXPECT_EQ(run.trace.size(), before.trace.size()) << "a tap on nothing changed the run";
  } else {
    ASSERT_EQ(keys.size(), typedBefore + 1) << run.TraceText();
    EXPECT_EQ(keys.back().what, "key " + std::to_string(static_cast<int>(c.key)));
    EXPECT_EQ(keys.back().time, before.trace.back().time) << "typed at the wait it was tapped in";
  }
}

TEST(Taps, EachMenuLineTypesItsLetter) {
  const char letters[] = "IANSCLQPX";
  for (int row = 0; row < 9; ++row) {
    const int y = 53 + 25 * row;
    Check({"the letter", "", 215, y, letters[row], Yellow});
    Check({"the bracket before it", "", 199, y, letters[row], White});
    Check({"the entry's text", "", 300, y, letters[row], White});
  }
}

TEST(Taps, TheMenuOffersNothingElsewhere) {
  const TapCase cases[] = {
      {"the blue around", "", 60, 60, None, Blue},
      {"the blue around", "", 600, 340, None, Blue},
      {"the panel under the lines", "", 300, 280, None, Red},
      {"the panel's top", "", 300, 20, None, Red},
      {"the panel right of a short line", "", 450, 78, None, Red},
  };
  for (const TapCase& c : cases) Check(c);
}

TEST(Taps, TheAbcBoardsCardsIconAndPromptSingAndItsQLeaves) {
  const TapCase cases[] = {
      {"card a", "a", 58, 34, 'S', White},
      {"card f", "a", 558, 34, 'S', White},
      {"card m", "a", 58, 144, 'S', White},
      {"the flag", "a", 258, 254, 'S', White},
      {"the triangle card", "a", 558, 254, 'S', 10},
      {"the S icon", "a", 115, 314, 'S', 3},
      {"the S prompt", "a", 208, 318, 'S', White},
      {"the S prompt's end", "a", 300, 318, 'S', White},
      {"the Q icon", "a", 415, 314, 'Q', 12},
      {"the Q prompt", "a", 500, 318, 'Q', White},
      {"the Q prompt's end", "a", 585, 318, 'Q', White},
      {"the strip between the prompts", "a", 350, 340, None, Black},
      {"the strip's line", "a", 320, 290, None, Yellow},
      {"right of the cards", "a", 625, 150, None, Black},
      {"the rebuilt board's card", "a a", 158, 89, 'S', White},
  };
  for (const TapCase& c : cases) Check(c);
}

TEST(Taps, TheNumberBoardsCardsAndPrompts) {
  const TapCase cases[] = {
      {"card 1", "n", 54, 92, 'O', White},
      {"card 5", "n", 534, 92, 'O', White},
      {"card 0", "n", 534, 268, 'O', White},
      {"the O prompt", "n", 100, 313, 'O', White},
      {"the Q prompt", "n", 450, 313, 'Q', White},
      {"the N prompt", "n", 100, 327, 'N', White},
      {"the panel between the rows of cards", "n", 60, 190, None, 5},
      {"the strip right of the prompts", "n", 560, 327, None, Black},
      {"right of the panels", "n", 620, 100, None, Black},
  };
  for (const TapCase& c : cases) Check(c);
}

TEST(Taps, TheSingAlongLinesTypeTheirDigitsAndQuit) {
  const char keys[] = "12345Q";
  for (int line = 0; line < 6; ++line) {
    Check({"the line's start", "l", 50, 43 + 20 * line, keys[line], Blue});
    Check({"the line's name", "l", 160, 43 + 20 * line, keys[line], Blue});
  }
  Check({"right of the box", "l", 400, 80, None, Blue});
  Check({"under the box", "l", 150, 250, None, Blue});
}

TEST(Taps, ScreensThatTakeAnyKeyTakeATapAnywhere) {
  for (const char* reach : {"i", "s", "c", "s <Space>", "c <Space> <Space>"}) {
    SCOPED_TRACE(reach);
    const PngImage shot = Reached(reach).Shot("last.png");
    for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 349}, std::pair{320, 175}, std::pair{5, 340}})
      Check({"anywhere", reach, x, y, ' ', ColorIndex(shot.At(x, y))});
  }
}

TEST(Taps, TheOrderFormsQuestionTakesItsYAndN) {
  // "Do you wish to Continue Y / N" on row 17 of the text screen.
  const TapCase cases[] = {
      {"the Y", "p", 196, 245, 'Y', White},
      {"the N", "p", 228, 245, 'N', White},
      {"the slash", "p", 212, 245, None, White},
      {"the question's start", "p", 20, 245, None, White},
      {"the line above", "p", 100, 231, None, White},
      {"the empty screen below", "p", 300, 320, None, Black},
  };
  for (const TapCase& c : cases) Check(c);
}

TEST(Taps, ATapIsTypedAsTheKeyWouldBeDuringSongsAndBuilds) {
  // Each pair: taps, and the keys they stand for. The runs must be the same in every event.
  const std::pair<std::string, std::string> runs[] = {
      {Tap(215, 53) + " " + Tap(10, 10), "I <Space>"},
      {"a s +3000 " + Tap(58, 34) + " q", "a s +3000 S q"},
      {"a +1 " + Tap(58, 34) + " q q", "a +1 S q q"},
      {"n " + Tap(54, 92) + " " + Tap(534, 268) + " q", "n O O q"},
      {"n +100 " + Tap(100, 313) + " +2000 " + Tap(450, 313) + " q", "n +100 O +2000 Q q"},
      {"l " + Tap(100, 63) + " +1000 " + Tap(100, 143), "l 2 +1000 Q"},
      {"p " + Tap(196, 245), "p Y"},
      {"p " + Tap(228, 245), "p N"},
      {"s " + Tap(1, 1) + " " + Tap(2, 2) + " " + Tap(3, 3) + " " + Tap(4, 4) + " " + Tap(5, 5),
       "s <Space> <Space> <Space> <Space> <Space>"},
  };
  for (const auto& [tapped, typed] : runs) {
    SCOPED_TRACE(tapped);
    RunResult a = RunKeys(tapped), b = RunKeys(typed);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.TraceText(), b.TraceText());
    EXPECT_EQ(a.output, b.output);
  }
}

// A child tapping card after card hears the board's tune each time, and one Q still leaves:
// taps never nest visits of the board (the keys A and N do, as they always have).
TEST(Taps, CardsTappedOneAfterAnotherNeverNestTheBoard) {
  struct Case {
    const char* board;
    int x, y;
    const char *tuneKey, *nestKey;
  };
  // Whether the run ends waiting at the menu, as the menu shows itself.
  const PngImage menu = RunKeys("").Shot("last.png");
  auto atTheMenu = [&](const RunResult& run) { return run.Shot("last.png").pixels == menu.pixels; };
  for (const Case& c : {Case{"a", 58, 144, "S", "a"}, Case{"n", 534, 92, "O", "n"}}) {
    SCOPED_TRACE(c.board);
    std::string taps, tunes, nests;
    for (int i = 0; i < 5; ++i) {
      taps += " " + Tap(c.x, c.y);
      tunes += std::string(" ") + c.tuneKey;
      nests += std::string(" ") + c.nestKey;
    }
    RunResult tapped = RunKeys(std::string(c.board) + taps + " q");
    RunResult sung = RunKeys(std::string(c.board) + tunes + " q");
    RunResult nested = RunKeys(std::string(c.board) + nests + " q");
    ASSERT_FALSE(tapped.trace.empty()) << tapped.errors;
    EXPECT_EQ(tapped.TraceText(), sung.TraceText()) << "each tap plays the tune";
    EXPECT_TRUE(atTheMenu(tapped)) << "one Q after the taps is back at the menu";
    EXPECT_FALSE(atTheMenu(nested)) << "five rebuilds want six Q's";
  }
}

TEST(Taps, TheSplashAndTheFarewellOfferNothing) {
  // Timed taps during the splash, and during the farewell, land where the menu's lines are.
  RunResult run = RunKeys("+100 " + Tap(215, 53) + " +100 " + Tap(215, 78) + " q");
  ASSERT_EQ(run.Events("key ").size(), 1u) << run.TraceText();
  EXPECT_EQ(run.Events("key ")[0].what, "key 113");
  RunResult farewell = RunKeys("x +500 " + Tap(215, 53) + " +500 " + Tap(300, 175));
  EXPECT_EQ(farewell.status, 0);
  EXPECT_EQ(farewell.Events("key ").size(), 1u) << farewell.TraceText();
}

TEST(Taps, ABadTapIsRefusedBeforeTheRun) {
  for (const char* script : {"<Tap 640,10>", "<Tap 10,350>", "<Tap 10>", "<Tap x,y>", "<Tap -1,5>", "<Tap"}) {
    SCOPED_TRACE(script);
    RunResult run = RunHeadless(script, ScratchFolder("bad-tap"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("Tap"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty());
  }
}

}  // namespace
