/*
 * Turns the screenshots and speaker trace of a headless run into answers the tests can compare.
 * The picture checks read pixels through ColorAt, so they work in colour numbers. TuneAfterKey
 * extracts what was played and ExpectedEvents computes what a table calls for; both list pitch
 * changes in milliseconds from the start, so they compare directly.
 */
#include "activity_checks.h"

#include "test_pictures.h"

int ColorAt(const PngImage& shot, int x, int y) { return ColorIndex(shot.At(x, y)); }

bool AnyColorIn(const PngImage& shot, int x1, int y1, int x2, int y2, int color) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (ColorAt(shot, x, y) == color) return true;
  return false;
}

bool ShowsMenu(const PngImage& shot) { return ColorAt(shot, 125, 20) == 4 && ColorAt(shot, 130, 35) == 15; }

bool MenuEntriesInEightByEight(const PngImage& shot) {
  for (int row = 0; row < 9; ++row) {
    int y = 50 + 25 * row;
    // Row 0 needs white within y 50 to 57 and none from 58 to 74, as row 1 starts at 75.
    if (!AnyColorIn(shot, 180, y, 470, y + 7, 15) || AnyColorIn(shot, 180, y + 8, 470, y + 24, 15)) return false;
  }
  return true;
}

bool ShowsPicture(const PngImage& shot, int x, int y, int width, const std::string& name) {
  TestPicture picture = PictureOf(name);
  // The number's low four bits colour the corner, the high bits the next pixel: 37 gives 5, then
  // 2.
  return ColorAt(shot, x, y) == (picture.number & 15) && ColorAt(shot, x + 1, y) == (picture.number >> 4) &&
         ColorAt(shot, x + 20, y + 20) == picture.color && ColorAt(shot, x + width - 1, y + 25) == picture.color &&
         ColorAt(shot, x + width, y + 25) != picture.color;
}

TracedTune TuneAfterKey(const RunResult& run, const std::string& codes, int occurrence) {
  TracedTune tune;
  std::size_t i = 0;
  for (int seen = -1; i < run.trace.size(); ++i)
    if (run.trace[i].what == "key " + codes && ++seen == occurrence) break;
  // Without that key, waited stays false.
  if (i == run.trace.size()) return tune;
  uint64_t start = run.trace[i].time;
  for (++i; i < run.trace.size(); ++i) {
    const TraceEvent& e = run.trace[i];
    if (e.what == "wait") {
      tune.waitAt = e.time - start;
      tune.waited = true;
      break;
    }
    SpeakerEvent event{};
    if (SpeakerEventOf(e, event)) tune.events.push_back({event.ms - start, event.hz});
  }
  return tune;
}

// The speaker as the platform keeps it: Sound of 18 Hz or less does nothing, and only
// changes are traced.
std::vector<SpeakerEvent> ExpectedEvents(std::span<const TuneStep> table) {
  std::vector<SpeakerEvent> events;
  uint64_t now = 0;
  unsigned pitch = 0;
  for (const TuneStep& step : table) {
    if (step.kind != StepKind::Pause && step.hz > 18 && step.hz != pitch) {
      pitch = step.hz;
      events.push_back({now, pitch});
    }
    now += step.ms;
    // A held 326 Hz from 4250 for 600 ms sounds on until a following 0/0 tone, which adds {4850,
    // 0}.
    if (step.kind == StepKind::Tone && pitch != 0) {
      pitch = 0;
      events.push_back({now, 0});
    }
  }
  return events;
}
