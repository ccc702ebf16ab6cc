// The tune notation, parsed into tables at compile time, and the player's speaker operations.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/tune.h"
#include "platform/platform.h"
#include "platform/services/speaker.h"
#include "test_machine.h"

namespace {

// Parses at run time with the same parser, so that a table of texts can be tried.
std::vector<TuneStep> Parse(std::string_view text) {
  struct Collect {
    std::vector<TuneStep>& steps;
    void operator()(TuneStep step) { steps.push_back(step); }
  };
  std::vector<TuneStep> steps;
  Collect collect{steps};
  tune_notation::Reader in{text};
  tune_notation::ParseSequence(in, collect, 0);
  return steps;
}

// Steps written back in the notation, repeats unrolled.
std::string Written(std::span<const TuneStep> steps) {
  std::ostringstream out;
  for (const TuneStep& s : steps) {
    if (out.tellp() > 0) out << ' ';
    switch (s.kind) {
      case StepKind::Tone: out << s.hz << '/' << s.ms; break;
      case StepKind::Pause: out << 'P' << s.ms; break;
      case StepKind::Hold: out << 'H' << s.hz << '/' << s.ms; break;
    }
  }
  return out.str();
}

struct ParseCase {
  const char* notation;
  const char* steps;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.notation << '"'; }

class NotationTest : public testing::TestWithParam<ParseCase> {};

TEST_P(NotationTest, ReadsAsItsSteps) { EXPECT_EQ(Written(Parse(GetParam().notation)), GetParam().steps); }

INSTANTIATE_TEST_SUITE_P(
    Tunes, NotationTest,
    testing::Values(ParseCase{"392/600", "392/600"}, ParseCase{"0/150 0/0", "0/150 0/0"},
                    ParseCase{"P20 P0", "P20 P0"}, ParseCase{"H326/600", "H326/600"},
                    ParseCase{"(240/150 P20)x2", "240/150 P20 240/150 P20"},
                    ParseCase{"(240/150 P20)\u00D72", "240/150 P20 240/150 P20"},
                    ParseCase{"((1000/1)x2 P5)x2 H9/9", "1000/1 1000/1 P5 1000/1 1000/1 P5 H9/9"},
                    ParseCase{"  392/600\n\t0/150  ", "392/600 0/150"}, ParseCase{"", ""},
                    ParseCase{"65535/65535", "65535/65535"}, ParseCase{"(392/600)x1", "392/600"}));

struct BadCase {
  const char* notation;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << '"' << c.notation << '"'; }

class BadNotationTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadNotationTest, IsRefusedWithItsReason) {
  try {
    Parse(GetParam().notation);
    FAIL() << GetParam().notation << " was taken";
  } catch (const char* message) {
    EXPECT_STREQ(message, GetParam().message) << GetParam().notation;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, BadNotationTest,
    testing::Values(BadCase{"392/600P20", "tune: steps are separated by blanks"},
                    BadCase{"392/600(P20)x2", "tune: steps are separated by blanks"},
                    BadCase{"(240/150 P20", "tune: an opening bracket is not closed"},
                    BadCase{"((240/150)x2", "tune: an opening bracket is not closed"},
                    BadCase{"240/150)x4", "tune: a closing bracket without an opening one"},
                    BadCase{"(240/150) x4", "tune: a bracket must be followed by x and a count"},
                    BadCase{"(240/150)*4", "tune: a bracket must be followed by x and a count"},
                    BadCase{"(240/150)x", "tune: a number is expected"},
                    BadCase{"(240/150)x0", "tune: a repeat count of 0"},
                    BadCase{"392", "tune: a frequency must be followed by / and a duration"},
                    BadCase{"392-600", "tune: a frequency must be followed by / and a duration"},
                    BadCase{"H/600", "tune: a number is expected"}, BadCase{"P", "tune: a number is expected"},
                    BadCase{"392/", "tune: a number is expected"}, BadCase{"T392/600", "tune: a number is expected"},
                    BadCase{"392/65536", "tune: a number over 65535"},
                    BadCase{"99999999999/1", "tune: a number over 65535"}));

// The tables the program's activities play, written as their tables give them: each must
// read as its number of steps and its length.
constexpr auto AbcSongNotation = Tune<
    "210/300 P20 210/300 P20 310/300 P20 310/300 P20 350/300 P20 350/300 P20 310/600 P20 "
    "280/300 P20 280/300 P20 260/300 P20 260/300 P20 (240/150 P20)\u00D74 210/400 P20 "
    "310/400 P20 310/400 P20 280/600 P20 260/400 P40 260/400 P20 230/500 P20 "
    "310/400 P20 310/400 P20 280/600 P20 260/400 P40 260/400 P20 H230/500 "
    "210/300 P20 210/300 P20 310/300 P20 310/300 P20 350/300 P20 350/300 P20 310/600 P20 "
    "280/300 P20 280/300 P20 260/300 P20 260/300 P20 240/250 P20 240/350 P20 210/650">;
static_assert(AbcSongNotation.size() == 82);
static_assert(TuneLength(AbcSongNotation) == 15690);

constexpr auto RhymeVerse1 = Tune<"260/600 326/600 294/150 326/150 294/150 260/600">;
constexpr auto RhymeVerse2 = Tune<"P100 0/150 326/600 392/600 347/150 392/150 347/150 P100 H326/600">;
constexpr auto RhymeVerse3 = Tune<"0/0 0/150 392/600 516/600 0/150 392/150 392/300 0/150 516/300">;
constexpr auto RhymeVerse4 = Tune<"P100 0/300 392/600 0/150 516/300 0/300 392/300 392/300 516/300">;
constexpr auto RhymeVerse5 = Tune<"392/600 516/600 0/150 347/300 294/300 326/300 294/300 260/600">;

struct TableCase {
  const char* name;
  std::span<const TuneStep> table;
  std::size_t steps;
  unsigned length;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class TableTest : public testing::TestWithParam<TableCase> {};

TEST_P(TableTest, HasItsStepsAndLength) {
  EXPECT_EQ(GetParam().table.size(), GetParam().steps) << GetParam().name;
  EXPECT_EQ(TuneLength(GetParam().table), GetParam().length) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Tunes, TableTest,
                         testing::Values(TableCase{"ABC song", AbcSongNotation, 82, 15690},
                                         TableCase{"rhyme verse 1", RhymeVerse1, 6, 2250},
                                         TableCase{"rhyme verse 2", RhymeVerse2, 9, 2600},
                                         TableCase{"rhyme verse 3", RhymeVerse3, 9, 2400},
                                         TableCase{"rhyme verse 4", RhymeVerse4, 9, 2650},
                                         TableCase{"rhyme verse 5", RhymeVerse5, 8, 3150}));

TEST(TuneTable, KeepsKindsPitchesAndDurations) {
  constexpr auto t = Tune<"392/600 0/150 P20 H326/600">;
  static_assert(t.size() == 4);
  static_assert(t[0].kind == StepKind::Tone && t[0].hz == 392 && t[0].ms == 600);
  static_assert(t[1].kind == StepKind::Tone && t[1].hz == 0 && t[1].ms == 150);
  static_assert(t[2].kind == StepKind::Pause && t[2].ms == 20);
  static_assert(t[3].kind == StepKind::Hold && t[3].hz == 326 && t[3].ms == 600);
  EXPECT_EQ(Written(t), "392/600 0/150 P20 H326/600");
}

// The player, on a machine whose clock only Delay moves.
class PlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    machine_ = &StartTestMachine();
    NoSound();
    machine_->changes.clear();
    start_ = machine_->clock;
  }
  // The speaker changes since the test began, as "time sound|nosound HZ", times from its start.
  std::string Heard() const {
    std::ostringstream out;
    for (const SpeakerChange& c : machine_->changes) {
      if (out.tellp() > 0) out << ", ";
      out << c.time - start_ << (c.hz ? " sound " + std::to_string(c.hz) : std::string(" nosound"));
    }
    return out.str();
  }
  uint64_t Elapsed() const { return machine_->clock - start_; }

  TestMachine* machine_ = nullptr;
  uint64_t start_ = 0;
};

struct PlayCase {
  const char* notation;
  const char* heard;
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << '"' << c.notation << '"'; }

class PlayTest : public PlayerTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(PlayTest, SoundsAsItsStepsSay) {
  const std::vector<TuneStep> table = Parse(GetParam().notation);
  PlayTune(table);
  EXPECT_EQ(Heard(), GetParam().heard) << GetParam().notation;
  EXPECT_EQ(Elapsed(), TuneLength(table)) << GetParam().notation;
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, PlayTest,
    testing::Values(
        PlayCase{"392/600", "0 sound 392, 600 nosound"},
        PlayCase{"0/150 392/100", "150 sound 392, 250 nosound"},  // a rest first is silence first
        PlayCase{"1/100 18/100 19/100", "200 sound 19, 300 nosound"},  // 1 to 18 Hz rest
        PlayCase{"P20 392/100 P0", "20 sound 392, 120 nosound"},
        PlayCase{"P0 0/0", ""},
        PlayCase{"H326/600 392/150", "0 sound 326, 600 sound 392, 750 nosound"},  // no break
        PlayCase{"H326/600 H392/100", "0 sound 326, 600 sound 392"},  // still sounding after
        PlayCase{"H326/600 H326/100 0/0", "0 sound 326, 700 nosound"},
        PlayCase{"H326/600 P100 0/0", "0 sound 326, 700 nosound"},  // a pause lengthens a hold
        PlayCase{"H326/600 0/0 P50", "0 sound 326, 600 nosound"},  // 0/0 silences at once
        PlayCase{"H326/600 0/150", "0 sound 326, 750 nosound"},  // a rest after a hold sounds on
        PlayCase{"392/300 392/300", "0 sound 392, 300 nosound, 300 sound 392, 600 nosound"}));

TEST_F(PlayerTest, HoldAtTheEndOfATableSoundsOnUntilTheNextTableSilencesIt) {
  PlayTune(RhymeVerse2);
  EXPECT_EQ(platform::SpeakerPitch(), 326u);
  // Between the tables the caller draws; the speaker is left alone.
  SetFillStyle(SolidFill, 0);
  Bar(80, 204, 559, 224);
  EXPECT_EQ(platform::SpeakerPitch(), 326u);
  PlayTune(RhymeVerse3);
  EXPECT_EQ(Heard(),
            "250 sound 326, 850 nosound, 850 sound 392, 1450 nosound, 1450 sound 347, 1600 nosound, "
            "1600 sound 392, 1750 nosound, 1750 sound 347, 1900 nosound, 2000 sound 326, "
            "2600 nosound, 2750 sound 392, 3350 nosound, 3350 sound 516, 3950 nosound, "
            "4100 sound 392, 4250 nosound, 4250 sound 392, 4550 nosound, 4700 sound 516, 5000 nosound");
  EXPECT_EQ(Elapsed(), 2600u + 2400u);
}

TEST_F(PlayerTest, AbcSongEndsSilentAfterItsLastToneAndRunsRowFourIntoRowFive) {
  PlayTune(AbcSongNotation);
  ASSERT_FALSE(machine_->changes.empty());
  EXPECT_EQ(machine_->changes.back(), (SpeakerChange{start_ + 15690, 0}));
  EXPECT_EQ(platform::SpeakerPitch(), 0u);
  // The held 230 Hz of row 4 goes straight over into row 5's first 210 Hz.
  bool found = false;
  for (std::size_t i = 0; i + 1 < machine_->changes.size(); ++i)
    if (machine_->changes[i].hz == 230 && machine_->changes[i + 1].hz == 210) {
      EXPECT_EQ(machine_->changes[i + 1].time - machine_->changes[i].time, 500u);
      found = true;
    }
  EXPECT_TRUE(found) << Heard();
}

}  // namespace
