// The tune notation, parsed into tables at compile time, and the player's speaker operations.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/tune.h"
#include "platform/platform.h"
#include "platform/services/speaker.h"
#include "support/recording_machine.h"

namespace {

// Parses at run time with the same parser, so that a table of texts can be tried.
std::vector<TuneStep> Parse(std::string_view text) {
  // The parser hands over its steps one at a time by calling this. It holds a reference, so they
  // land in the vector that Parse returns, even if the parser were to copy the collector.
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
    // Nothing has been written before the first step, so the blank goes between steps only, and an
    // empty table gives "".
    if (out.tellp() > 0) out << ' ';
    switch (s.kind) {
      case StepKind::Tone: out << s.hz << '/' << s.ms; break;
      // A pause has no pitch in the notation, so only its duration is written; a tone of 0 Hz
      // still shows as 0/150 and stays distinct from P150.
      case StepKind::Pause: out << 'P' << s.ms; break;
      case StepKind::Hold: out << 'H' << s.hz << '/' << s.ms; break;
    }
  }
  return out.str();
}

// A notation and its steps as Written gives them, with brackets unrolled.
struct ParseCase {
  const char* notation;
  const char* steps;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its notation.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.notation << '"'; }

class NotationTest : public testing::TestWithParam<ParseCase> {};

TEST_P(NotationTest, ReadsAsItsSteps) { EXPECT_EQ(Written(Parse(GetParam().notation)), GetParam().steps); }

// The nested case unrolls from the inside: (1000/1)x2 P5 is three steps, the outer x2 makes them
// six, and H9/9 is the seventh. The multiplication sign counts as x does, blanks may be spaces,
// tabs or line ends, and 65535 is the largest number taken.
INSTANTIATE_TEST_SUITE_P(
    Tunes, NotationTest,
    testing::Values(ParseCase{"392/600", "392/600"}, ParseCase{"0/150 0/0", "0/150 0/0"},
                    ParseCase{"P20 P0", "P20 P0"}, ParseCase{"H326/600", "H326/600"},
                    ParseCase{"(240/150 P20)x2", "240/150 P20 240/150 P20"},
                    ParseCase{"(240/150 P20)\u00D72", "240/150 P20 240/150 P20"},
                    ParseCase{"((1000/1)x2 P5)x2 H9/9", "1000/1 1000/1 P5 1000/1 1000/1 P5 H9/9"},
                    ParseCase{"  392/600\n\t0/150  ", "392/600 0/150"}, ParseCase{"", ""},
                    ParseCase{"65535/65535", "65535/65535"}, ParseCase{"(392/600)x1", "392/600"}));

// A notation the parser must refuse, and the exact text it must throw.
struct BadCase {
  const char* notation;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << '"' << c.notation << '"'; }

class BadNotationTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadNotationTest, IsRefusedWithItsReason) {
  try {
    // The parser reports an error by throwing a const char*. If it returns, FAIL records that the
    // text was taken; an exception of another type passes the handler below and GoogleTest fails
    // the test for it.
    Parse(GetParam().notation);
    FAIL() << GetParam().notation << " was taken";
  } catch (const char* message) {
    EXPECT_STREQ(message, GetParam().message) << GetParam().notation;
  }
}

// Near misses of the valid forms: even a blank between a closing bracket and its x is refused. The
// two last cases guard against wrapping: cut to 16 bits, 65536 would become 0 and 99999999999
// would become 59391, both of which look like valid numbers.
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

TEST(TuneTable, KeepsKindsPitchesAndDurations) {
  // Being constexpr, the table is parsed by the compiler, and the static_asserts below stop the
  // build if a field is wrong. Only the last check waits for the run.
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
  // The order matters: NoSound may itself record a change, so the record is cleared after it. The
  // clock is not set back, so its present value is kept as the zero of this test's times.
  void SetUp() override {
    machine_ = &StartRecordingMachine();
    NoSound();
    machine_->speaker.clear();
    start_ = machine_->clock;
  }
  // The speaker changes since the test began, as "time sound|nosound HZ", times from its start.
  std::string Heard() const {
    std::string heard;
    // Each event is rebuilt with its time counted from start_, so the expected texts do not depend
    // on what ran before.
    for (const SpeakerEvent& e : machine_->speaker)
      heard += (heard.empty() ? "" : ", ") + Describe(SpeakerEvent{e.ms - start_, e.hz});
    return heard;
  }
  uint64_t Elapsed() const { return machine_->clock - start_; }

  RecordingMachine* machine_ = nullptr;
  uint64_t start_ = 0;
};

// A notation and the speaker changes it must cause, in the form Heard gives; "" means the speaker
// is never changed.
struct PlayCase {
  const char* notation;
  const char* heard;
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << '"' << c.notation << '"'; }

class PlayTest : public PlayerTest, public testing::WithParamInterface<PlayCase> {};

// Two checks are needed because the record shows changes only. In H326/600 H392/100 the last
// change comes at 600, but the second hold runs on to 700, and only the elapsed time shows that.
TEST_P(PlayTest, SoundsAsItsStepsSay) {
  const std::vector<TuneStep> table = Parse(GetParam().notation);
  PlayTune(table);
  EXPECT_EQ(Heard(), GetParam().heard) << GetParam().notation;
  EXPECT_EQ(Elapsed(), TuneLength(table)) << GetParam().notation;
}

// An ordinary tone ends in silence, so 392/300 twice gives nosound and sound both at 300, while a
// hold followed by a hold of the same pitch causes no change at all until 0/0 silences it at 700.
// Rests add time without an event: 1/100 18/100 puts the 19 Hz tone at 200.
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
  constexpr auto EndsHeld = Tune<"P100 392/150 P100 H326/600">;
  constexpr auto OpensSilent = Tune<"0/0 0/150 392/100">;
  PlayTune(EndsHeld);
  // PlayTune has returned, yet the pitch of its last hold is still on the speaker.
  EXPECT_EQ(platform::SpeakerPitch(), 326u);
  // Between the tables the caller draws; the speaker is left alone.
  SetFillStyle(SolidFill, 0);
  Bar(80, 204, 559, 224);
  EXPECT_EQ(platform::SpeakerPitch(), 326u);
  PlayTune(OpensSilent);
  // The first table pauses to 100, sounds 392 to 250, pauses to 350 and holds 326 to 950. The
  // drawing takes no time on this clock, so the 0/0 of the second table silences the hold at 950;
  // its rest lasts to 1100 and its tone to 1200.
  EXPECT_EQ(Heard(), "100 sound 392, 250 nosound, 350 sound 326, 950 nosound, 1100 sound 392, 1200 nosound");
  EXPECT_EQ(Elapsed(), 1200u);
}

}  // namespace
