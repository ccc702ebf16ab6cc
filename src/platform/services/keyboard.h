// The keyboard queue: up to 15 keystrokes, as on the PC. An extended key is one keystroke
// that ReadKey returns as two characters: 0, then its scan code.
#pragma once

#include <cstdint>

// True while a keystroke (or a break) waits; never waits, never consumes.
bool KeyPressed();
// Waits for a keystroke, consumes it and returns its character.
char ReadKey();

namespace platform {

constexpr int KeyQueueCapacity = 15;

struct Keystroke {
  uint8_t ch;    // the character, or 0 for an extended key
  uint8_t scan;  // the scan code; what ReadKey returns second for an extended key
};

// A backend hands over a typed keystroke; false when the queue was full and it was dropped.
bool PostKeystroke(Keystroke key);
// A backend hands over Ctrl-Break.
void PostBreak();

// The child lock: when on, the break key and closing the window do nothing, and only the
// parent's key (Ctrl+Alt+Shift+Q) leaves. Off unless asked for.
void SetChildLock(bool on);
bool ChildLockOn();
// The break key as typed on the keyboard: Ctrl-Break, unless the child lock is on.
void PostBreakKey();
// The window was closed: the quick exit at once, unless the child lock is on.
void PostWindowClose();
// The parent's key: under the child lock its way out, taken at the next key read or
// KeyPressed; false without the lock, when the key is only what it types.
bool PostParentExit();
// What the parent's way out does where the program is now (the program sets it as it goes).
void SetParentExit(void (*leave)());
// Blocks until a keystroke is pending, without consuming it.
void WaitUntilKeyPressed();
// Ends the run with Ctrl-Break's exit if a break is pending.
void CheckBreak();
// Forgets every waiting keystroke and a pending break (a fresh run, in tests).
void ResetKeyboard();

}  // namespace platform
