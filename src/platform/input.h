// What a backend hands the program from its keyboard, its pointer and its window: keystrokes,
// taps, a break and a window close. Backends include this, never the program's own keyboard
// functions.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// A keystroke as the PC's BIOS reports it.
struct Keystroke {
  uint8_t ch;    // the character, or 0 for an extended key
  uint8_t scan;  // the scan code; what ReadKey returns second for an extended key
};

// A typed keystroke joins the keyboard queue; false when the queue was full and it was dropped.
bool PostKeystroke(Keystroke key);
// Ctrl-Break: the run ends with its exit at the program's next check.
void PostBreak();
// The break key as typed (Ctrl+Break): a break, unless the child lock is on; true if it was.
bool PostBreakKey();
// The window was closed (or another program closed or destroyed it): the program takes the
// quick exit, ending the run with status 0, as soon as the backend's call returns to it;
// under the child lock nothing happens. True when the close was taken: a backend then returns
// from a sleep at once.
bool PostWindowClose();
// The window is gone (another program destroyed it): the same quick exit, under the child
// lock too, since nothing can be shown any more. Always true.
bool PostWindowGone();
// Whether the window may leave full screen now (F11): not under the child lock, where the
// desktop behind it would be one key away.
bool MayLeaveFullScreen();
// The parent's key (Ctrl+Alt+Shift+Q): under the child lock its way out, taken at the next key
// read or KeyPressed; false without the lock, when the key is only what it types.
bool PostParentExit();
// A tap or click at a point of the 640 x 350 page: types the key the screen's tap zones give
// for that point, if any, as if typed now. The keystroke that joined the queue; none where the
// tap lands on nothing, or when the queue was full and dropped it.
std::optional<Keystroke> PostTap(int pageX, int pageY);
// The keystroke a tap at that point would type, if it lands in one of the screen's zones.
std::optional<Keystroke> KeyAtTap(int pageX, int pageY);

}  // namespace platform
