/*
 * Waits for keys and drains them through the platform's keyboard calls.
 */
#include "common/keys.h"

#include "platform/platform.h"

char MenuKey = '\0';

// An empty set would never let this return.
void ReadKeyIn(std::string_view set) {
  do {
    MenuKey = ReadKey();
  } while (set.find(MenuKey) == std::string_view::npos);
}

void FlushKeys() {
  while (KeyPressed()) ReadKey();
}

void WaitForKey() { platform::WaitUntilKeyPressed(); }
