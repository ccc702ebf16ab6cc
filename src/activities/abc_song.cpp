/*
 * Wraps the ABC tune in an argument-free function VisitBoard can call.
 */
#include "activities/abc_song.h"

void AbcSong() { PlayTune(AbcSongTune); }
