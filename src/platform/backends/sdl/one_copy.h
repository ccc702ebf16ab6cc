// One copy of the program at a time for a user on a display. The first copy holds a lock file
// in the user's runtime folder for each display it has (a Wayland session's compositor and its
// XWayland are two names of one desktop), and listens on a Unix socket beside each; a later
// start that finds one of them held asks the first copy through the socket to bring its window
// to the front, and ends.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The X display a DISPLAY value names, written one way: the host, none for this machine's own
// X socket (which ":N" and "unix:N" both name), a colon and the display number, without the
// screen. ":0", "unix:0", ":0.1" and "unix:0.1" are all ":0"; "otherhost:1.0" is "otherhost:1".
// A value that does not end in a display number is given back as it is.
std::string NormalisedXDisplay(const std::string& display);

// Claims the display for this run. True when this is the only copy (or there is no display to
// key a claim by); once AnswerLaterStarts is called, raise is called, on a thread of its own,
// whenever a later start asks. False when another copy runs: it has been asked to come to the
// front and a line saying so is on standard error.
bool ClaimTheDisplay(std::function<void()> raise);

// Starts answering the later starts that ClaimTheDisplay's claim listens for: the window does so
// once it is open (a later start waits for the answer meanwhile). Once; a later call does
// nothing.
void AnswerLaterStarts();

}  // namespace platform
