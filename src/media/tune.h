// Tunes: tables of speaker steps, written in the program in their own notation
//   "392/600"  Tone(392, 600)     "0/150"  a rest      "0/0"  silence at once
//   "P20"      Pause(20)          "H326/600"  Hold(326, 600)
//   "( ... )x4"  the bracketed steps four times over
// and turned into tables at compile time: a malformed tune does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

enum class StepKind : uint8_t { Tone, Pause, Hold };

struct TuneStep {
  StepKind kind;
  uint16_t hz;  // not used by Pause
  uint16_t ms;
};

// Plays the steps in order: Tone is Sound, Delay, NoSound; Pause is Delay; Hold is Sound, Delay.
void PlayTune(std::span<const TuneStep> table);

namespace tune_notation {

// A throw in a constant expression stops the compilation with its message.

struct Reader {
  std::string_view text;
  std::size_t pos = 0;

  constexpr void SkipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t')) ++pos;
  }
  constexpr bool AtEnd() {
    SkipBlanks();
    return pos >= text.size();
  }
  constexpr char Peek() { return pos < text.size() ? text[pos] : '\0'; }
  constexpr unsigned Number() {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') throw "tune: a number is expected";
    unsigned value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + static_cast<unsigned>(text[pos] - '0');
      if (value > 65535) throw "tune: a number over 65535";
      ++pos;
    }
    return value;
  }
  // The repeat mark after a closing bracket: "x" or the multiplication sign.
  constexpr bool RepeatMark() {
    if (Peek() == 'x') {
      ++pos;
      return true;
    }
    if (text.substr(pos, 2) == "\xC3\x97") {
      pos += 2;
      return true;
    }
    return false;
  }
};

// Reads steps without keeping them.
struct Skip {
  constexpr void operator()(TuneStep) {}
};

// Parses a sequence up to the end or a closing bracket; Emit is called for every step
// (repeats unrolled). Returns the number of steps.
template <typename Emit>
constexpr std::size_t ParseSequence(Reader& in, Emit& emit, int depth) {
  std::size_t count = 0;
  while (!in.AtEnd()) {
    char c = in.Peek();
    if (c == ')') {
      if (depth == 0) throw "tune: a closing bracket without an opening one";
      return count;
    }
    if (c == '(') {
      ++in.pos;
      Reader start = in;
      Skip skip;
      ParseSequence(in, skip, depth + 1);
      if (in.Peek() != ')') throw "tune: an opening bracket is not closed";
      ++in.pos;
      if (!in.RepeatMark()) throw "tune: a bracket must be followed by x and a count";
      unsigned times = in.Number();
      if (times == 0) throw "tune: a repeat count of 0";
      Reader after = in;
      for (unsigned i = 0; i < times; ++i) {
        Reader again = start;
        count += ParseSequence(again, emit, depth + 1);
      }
      in = after;
      continue;
    }
    TuneStep step{};
    if (c == 'P') {
      ++in.pos;
      step = {StepKind::Pause, 0, static_cast<uint16_t>(in.Number())};
    } else {
      StepKind kind = StepKind::Tone;
      if (c == 'H') {
        ++in.pos;
        kind = StepKind::Hold;
      }
      uint16_t hz = static_cast<uint16_t>(in.Number());
      if (in.Peek() != '/') throw "tune: a frequency must be followed by / and a duration";
      ++in.pos;
      step = {kind, hz, static_cast<uint16_t>(in.Number())};
    }
    char next = in.Peek();
    if (next != '\0' && next != ' ' && next != '\n' && next != '\t' && next != ')')
      throw "tune: steps are separated by blanks";
    emit(step);
    ++count;
  }
  if (depth != 0) throw "tune: an opening bracket is not closed";
  return count;
}

constexpr std::size_t CountSteps(std::string_view text) {
  Reader in{text};
  Skip skip;
  return ParseSequence(in, skip, 0);
}

template <std::size_t N>
constexpr std::array<TuneStep, N> ParseSteps(std::string_view text) {
  std::array<TuneStep, N> steps{};
  std::size_t next = 0;
  struct Store {
    std::array<TuneStep, N>& steps;
    std::size_t& next;
    constexpr void operator()(TuneStep step) { steps[next++] = step; }
  } store{steps, next};
  Reader in{text};
  ParseSequence(in, store, 0);
  return steps;
}


// A string literal usable as a template argument.
template <std::size_t N>
struct Text {
  char chars[N]{};
  constexpr Text(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

}  // namespace tune_notation

// A tune table from its notation, parsed at compile time:
//   constexpr auto MenuTune = Tune<"491/45 516/45">;
template <tune_notation::Text Notation>
inline constexpr auto Tune =
    tune_notation::ParseSteps<tune_notation::CountSteps(Notation.view())>(Notation.view());

// The length of a table in milliseconds.
constexpr unsigned TuneLength(std::span<const TuneStep> table) {
  unsigned total = 0;
  for (const TuneStep& step : table) total += step.ms;
  return total;
}
