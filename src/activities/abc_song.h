// The alphabet tune the ABC board plays on "S".
#pragma once

#include "media/tune.h"

// Rows 1 to 6 of the song. Row 3 closes with a 230 Hz tone and a pause; row 4 closes with a held
// 230 Hz that runs straight into the first 210 Hz tone of row 5.
inline constexpr auto AbcSongTune = Tune<
    "210/300 P20 210/300 P20 310/300 P20 310/300 P20 350/300 P20 350/300 P20 310/600 P20 "
    "280/300 P20 280/300 P20 260/300 P20 260/300 P20 (240/150 P20)x4 210/400 P20 "
    "310/400 P20 310/400 P20 280/600 P20 260/400 P40 260/400 P20 230/500 P20 "
    "310/400 P20 310/400 P20 280/600 P20 260/400 P40 260/400 P20 H230/500 "
    "210/300 P20 210/300 P20 310/300 P20 310/300 P20 350/300 P20 350/300 P20 310/600 P20 "
    "280/300 P20 280/300 P20 260/300 P20 260/300 P20 240/250 P20 240/350 P20 210/650">;
static_assert(AbcSongTune.size() == 82);
static_assert(TuneLength(AbcSongTune) == 15690);

// Plays the ABC song through PlayTune; draws nothing, reads no keys.
void AbcSong();
