// The band-limited unit step that the speaker's wave makes each of its edges with: its value at
// x samples from the edge, for x in -StepHalfWidth .. StepHalfWidth, tabulated at
// StepOversampling points a sample. It is the running integral of a Blackman-windowed sinc
// low-pass at StepCutoffHz, scaled to reach exactly 1; symmetric, so it is one half at the
// edge. The table is worked out when the program is built (stepgen.cpp), so that a run spends
// neither the time nor the memory on it.
#pragma once

#include <array>

#include "platform/audio/speaker_wave.h"

namespace platform {

inline constexpr int StepHalfWidth = SpeakerWave::EdgeDelay;  // an edge reaches this far either side
inline constexpr int StepOversampling = 256;                  // table steps per sample
inline constexpr double StepCutoffHz = 20000.0;
inline constexpr int StepPoints = 2 * StepHalfWidth * StepOversampling + 1;

extern const std::array<float, StepPoints> SpeakerStep;

}  // namespace platform
