// The keyboard queue: up to 15 keystrokes, as on the PC. An extended key is one keystroke
// that ReadKey returns as two characters: 0, then its scan code.
#pragma once

#include <cstdint>

#include "platform/input.h"

// True while a keystroke (or a break) waits; never waits, never consumes.
bool KeyPressed();
// Waits for a keystroke, consumes it and returns its character.
char ReadKey();

namespace platform {

constexpr int KeyQueueCapacity = 15;

// The child lock: when on, the break key and closing the window do nothing, and only the
// parent's key (Ctrl+Alt+Shift+Q) leaves. Off unless asked for.
void SetChildLock(bool on);
bool ChildLockOn();
// What the parent's way out does where the program is now (the program sets it as it goes).
void SetParentExit(void (*leave)());
// The program's quick exit, which a closed window takes (see PostWindowClose); without one
// the run simply ends with status 0.
void SetWindowCloseExit(void (*leave)());
// Takes the quick exit if the window was closed; called wherever the program gets control
// back from the machine (key reads, KeyPressed, Delay).
void CheckWindowClose();

// Blocks until a keystroke is pending, without consuming it.
void WaitUntilKeyPressed();
// Ends the run with Ctrl-Break's exit if a break is pending.
void CheckBreak();
// Forgets every waiting keystroke and a pending break (a fresh run, in tests).
void ResetKeyboard();

}  // namespace platform
