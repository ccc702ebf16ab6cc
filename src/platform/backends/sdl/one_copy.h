// One copy of the program at a time for a user on a display. The first copy holds a lock file
// in the user's runtime folder for each display it has (a Wayland session's compositor and its
// XWayland are two names of one desktop), and listens on a Unix socket beside each; a later
// start that finds one of them held asks the first copy through the socket to bring its window
// to the front, and ends.
#pragma once

#include <functional>

namespace platform {

// Claims the display for this run. True when this is the only copy (or there is no display to
// key a claim by); the listener then calls raise, on a thread of its own, whenever a later
// start asks. False when another copy runs: it has been asked to come to the front and a line
// saying so is on standard error.
bool ClaimTheDisplay(std::function<void()> raise);

}  // namespace platform
