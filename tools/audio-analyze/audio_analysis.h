// Reading the speaker's tones out of recorded audio: where each tone begins and ends, to a
// fraction of a sample, and its pitch. A tone is a square wave between silences; one tone
// following another at once begins with its own rising edge (the speaker was silenced and
// sounded again at the same moment, as a tune's notes are).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace audio_analysis {

struct Tone {
  double start;  // sample position of its first edge
  double end;    // sample position where the next tone begins or the silence after it
  double hz;
};

// The tones in samples of a square wave (any amplitude) at the given rate.
std::vector<Tone> FindTones(std::span<const float> samples, int rate);

// Raw 32-bit float mono samples, as SDL's disk audio driver writes them for our stream.
// Throws std::runtime_error when the file cannot be read.
std::vector<float> ReadFloatSamples(const std::filesystem::path& path);

}  // namespace audio_analysis
