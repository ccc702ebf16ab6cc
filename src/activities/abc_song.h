// The alphabet tune the ABC board plays on "S".
#pragma once

// Plays the ABC song through PlayTune; draws nothing, reads no keys.
void AbcSong();
