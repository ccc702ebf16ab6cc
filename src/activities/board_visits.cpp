/*
 * Turns each key into a rebuild, a tune or an exit, with one counter tracking depth.
 */
#include "activities/board_visits.h"

#include "common/keys.h"
#include "platform/platform.h"

namespace {

bool IsLetter(char key, char upper) { return key == upper || key == upper - 'A' + 'a'; }

}  // namespace

void VisitBoard(std::string_view keySet, char nestLetter, void (*build)(), void (*play)()) {
  unsigned long nestedVisits = 0;
  build();
  for (;;) {
    ReadKeyIn(keySet);
    if (IsLetter(MenuKey, nestLetter)) {
      ++nestedVisits;
      build();
      continue;
    }
    if (IsLetter(MenuKey, 'Q')) {
      if (nestedVisits == 0) return;
      --nestedVisits;
    } else {
      play();
    }
    // Rebuilds skip this test through continue; only a tune or an inner Q reaches it.
    if (KeyPressed()) return;
  }
}
