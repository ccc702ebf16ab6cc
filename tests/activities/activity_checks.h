// Reading what an activity showed and played: colour numbers of shot pixels, and the speaker
// events of a tune as the trace holds them, beside the events a tune's notation calls for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/tune.h"
#include "support/harness.h"

// The colour number (0-15) of a shot pixel, -1 when it is none of the 16.
int ColorAt(const PngImage& shot, int x, int y);
// Whether any pixel of the box (corners included) has that colour number.
bool AnyColorIn(const PngImage& shot, int x1, int y1, int x2, int y2, int color);
// Whether the shot shows the main menu: its red panel inside the white outlines.
bool ShowsMenu(const PngImage& shot);
// Whether the menu's nine entries are drawn in the 8 x 8 font: white only in the eight pixel
// lines of each row, nothing white between the rows.
bool MenuEntriesInEightByEight(const PngImage& shot);
// Whether a test picture (test_pictures.h) of that width has its top-left corner at (x, y):
// its number in the corner, its colour inside and up to its right edge, and not beyond.
bool ShowsPicture(const PngImage& shot, int x, int y, int width, const std::string& name);

struct TracedTune {
  std::vector<SpeakerEvent> events;  // from the key that started it up to the next wait, timed from the key
  uint64_t waitAt = 0;               // when the program next waited for a key
  bool waited = false;
};

// The speaker events that follow the occurrence-th "key CODES" event (0 the first) up to the
// next "wait", timed from that key.
TracedTune TuneAfterKey(const RunResult& run, const std::string& codes, int occurrence = 0);

// The speaker events a table makes when played from time 0 with the speaker silent.
std::vector<SpeakerEvent> ExpectedEvents(std::span<const TuneStep> table);
