// The PC speaker: one square-wave tone or silence.
#pragma once

// Starts a continuous tone; hz of 18 or less does nothing at all.
void Sound(unsigned hz);
// Silences the speaker.
void NoSound();

namespace platform {
// The pitch sounding now, 0 when silent.
unsigned SpeakerPitch();
// Silent again without telling the machine, as a run starts (a fresh run in the same process,
// in tests).
void ResetSpeaker();
}  // namespace platform
