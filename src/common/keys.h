// The key helpers every screen shares.
#pragma once

#include <string_view>

#include "platform/services/taps.h"

// The key last read by a key loop.
extern char MenuKey;

// Reads keys until one is in the set, storing each in MenuKey; others are dropped silently.
void ReadKeyIn(std::string_view set);
// Reads and drops every pending keystroke.
void FlushKeys();
// Waits until a keystroke is pending; the key is not read and stays pending.
void WaitForKey();

// The tap zone of a screen that takes any key: a tap anywhere types a space.
constexpr platform::TapZone TapAnywhere[] = {{0, 0, 639, 349, ' '}};
static_assert(platform::TapZonesFit(TapAnywhere, " "));
