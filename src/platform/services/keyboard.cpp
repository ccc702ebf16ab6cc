/*
 * Collects keystrokes in a bounded queue and requests to leave in one-shot flags, which the
 * posting functions set and the reading side acts on later. KeyPressed and ReadKey poll the
 * machine and run the pending exits, so an exit happens where the program asks for input, not
 * inside the post. The child lock is consulted when a request is posted: a flag already set still
 * takes effect if the lock changes afterwards.
 */
#include "platform/services/keyboard.h"

#include <deque>

#include "platform/machine.h"
#include "platform/services/clock.h"
#include "platform/services/console.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

std::deque<Keystroke> queue;
bool secondHalfPending = false;  // the scan code of an extended key already half read
uint8_t secondHalf = 0;
bool breakPending = false;
bool childLock = false;
bool parentExitPending = false;
void (*parentExit)() = nullptr;
bool windowClosePending = false;
void (*windowCloseExit)() = nullptr;

// Carries out the parent's way out if it is pending.
void CheckParentExit() {
  if (!parentExitPending) return;
  // Cleared before the call, so an exit that reads keys itself does not start the same exit again.
  parentExitPending = false;
  if (parentExit != nullptr) parentExit();
}

}  // namespace

bool PostKeystroke(Keystroke key) {
  // When full, the oldest keys are kept and the new one is turned away.
  if (queue.size() >= KeyQueueCapacity) return false;
  queue.push_back(key);
  return true;
}

void PostBreak() { breakPending = true; }

void SetChildLock(bool on) { childLock = on; }
bool ChildLockOn() { return childLock; }

bool PostBreakKey() {
  if (childLock) return false;
  PostBreak();
  return true;
}

bool PostWindowClose() {
  if (childLock) return false;
  windowClosePending = true;
  return true;
}

// Ignores the child lock, unlike PostWindowClose.
bool PostWindowGone() {
  windowClosePending = true;
  return true;
}

void SetWindowCloseExit(void (*leave)()) { windowCloseExit = leave; }

void CheckWindowClose() {
  if (!windowClosePending) return;
  windowClosePending = false;
  if (windowCloseExit != nullptr) windowCloseExit();
  // Reached with no exit set, and also when the exit returns, so the run ends either way.
  Halt(0);
}

bool MayLeaveFullScreen() { return !childLock; }

bool PostParentExit() {
  if (!childLock) return false;
  parentExitPending = true;
  return true;
}

void SetParentExit(void (*leave)()) { parentExit = leave; }

void CheckBreak() {
  if (!breakPending) return;
  breakPending = false;
  queue.clear();
  secondHalfPending = false;
  Write("^C");
  WriteLn();
  Halt(255);
}

void WaitUntilKeyPressed() {
  while (!KeyPressed()) {
    TheMachine().WaitForInput(ProgramTimeMs());
    CatchUpAfterWait();
  }
}

void ResetKeyboard() {
  queue.clear();
  secondHalfPending = false;
  breakPending = false;
  parentExitPending = false;
  windowClosePending = false;
}

}  // namespace platform

bool KeyPressed() {
  platform::TheMachine().PollInput();
  platform::CheckWindowClose();
  platform::CheckParentExit();
  // A pending break counts as a key: a program that polls before reading then goes on to ReadKey,
  // where CheckBreak acts on it.
  return platform::secondHalfPending || !platform::queue.empty() || platform::breakPending;
}

char ReadKey() {
  using namespace platform;
  for (;;) {
    CheckWindowClose();
    CheckBreak();
    CheckParentExit();
    // Served before the queue, so the halves of an extended key stay together: a keystroke with ch
    // 0 and scan 72 gives 0, then 72 on the next call.
    if (secondHalfPending) {
      secondHalfPending = false;
      return static_cast<char>(secondHalf);
    }
    if (!queue.empty()) {
      Keystroke key = queue.front();
      queue.pop_front();
      if (key.ch == 0) {
        secondHalfPending = true;
        secondHalf = key.scan;
      }
      return static_cast<char>(key.ch);
    }
    TheMachine().PollInput();
    // The poll may have just posted something, so it waits only if nothing came; otherwise the
    // loop goes round to handle it.
    if (queue.empty() && !breakPending && !parentExitPending && !windowClosePending) {
      TheMachine().WaitForInput(ProgramTimeMs());
      CatchUpAfterWait();
    }
  }
}
