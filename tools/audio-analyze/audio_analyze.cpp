// audio-analyze FILE: the tones in a recording of the speaker (raw 32-bit float mono at
// 48 kHz, as SDL's disk audio driver writes it), one a line: start and length in samples and
// milliseconds, and the pitch.
#include <cstdio>
#include <exception>

#include "audio_analysis.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: audio-analyze FILE\n", stderr);
    return 2;
  }
  constexpr int Rate = 48000;
  try {
    const std::vector<float> samples = audio_analysis::ReadFloatSamples(argv[1]);
    for (const audio_analysis::Tone& t : audio_analysis::FindTones(samples, Rate))
      std::printf("%12.2f %10.2f  %9.3f ms %8.3f ms  %8.2f Hz\n", t.start, t.end - t.start, t.start * 1000 / Rate,
                  (t.end - t.start) * 1000 / Rate, t.hz);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "audio-analyze: %s\n", e.what());
    return 1;
  }
  return 0;
}
