// What a key going down is to the program, decided once for every backend. Each backend finds
// the PC key at the place of the key pressed and the modifiers held (and, where its keyboard
// tells it with the key, the character it types); from there a key is a keystroke, the break,
// the full-screen key, the parent's way out, or nothing of the program's.
#pragma once

#include "platform/input.h"
#include "platform/pc_keys.h"

namespace platform {

// A key going down (or repeating), as a backend found it on its keyboard.
struct KeyPress {
  const PcKey* key = nullptr;  // the PC key at its place; none for a key the table has not
  bool pause = false;          // the Pause key, which the table has not: with Ctrl it is Break
  KeyModifiers held{};
  // The printable character it types with the layout and Shift, where the keyboard tells that
  // with the key (the browser); 0 where typed text arrives on its own (the window).
  char typed = 0;
};

// What a key press is to the program.
struct KeyMeaning {
  enum Kind {
    None,        // nothing of its own: a modifier, a key the PC has not, or text that comes apart
    Key,         // the keystroke below
    Break,       // Ctrl+Break (Ctrl+Pause)
    FullScreen,  // F11, the window's (or the page's) own key, whatever is held with it
    ParentExit,  // Ctrl+Alt+Shift+Q, the parent's way out under the child lock; else the key below
  } kind = None;
  Keystroke key{};
};

KeyMeaning MeaningOfKeyPress(const KeyPress& press);

// What became of a key press the program was given.
struct KeyTaken {
  KeyMeaning meaning;
  bool typed = false;             // meaning.key joined the keyboard queue (not when it was full)
  bool switchFullScreen = false;  // the backend is to switch full screen on or off now
};

// Gives the program a key press: its keystroke is typed; the break is posted (nothing under the
// child lock); the parent's key is the way out under the child lock and Alt+Q without it. The
// full-screen key switches full screen, but under the child lock only into it (fullScreen says
// whether it is on now): there the desktop behind would be one key away.
KeyTaken TakeKeyPress(const KeyPress& press, bool fullScreen);

}  // namespace platform
