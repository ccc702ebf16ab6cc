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

}  // namespace

bool PostKeystroke(Keystroke key) {
  if (queue.size() >= KeyQueueCapacity) return false;
  queue.push_back(key);
  return true;
}

void PostBreak() { breakPending = true; }

void PostWindowClose() { Halt(0); }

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
    TheMachine().WaitForInput();
    CatchUpAfterWait();
  }
}

void ResetKeyboard() {
  queue.clear();
  secondHalfPending = false;
  breakPending = false;
}

}  // namespace platform

bool KeyPressed() {
  platform::TheMachine().PollInput();
  return platform::secondHalfPending || !platform::queue.empty() || platform::breakPending;
}

char ReadKey() {
  using namespace platform;
  for (;;) {
    CheckBreak();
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
    if (queue.empty() && !breakPending) {
      TheMachine().WaitForInput();
      CatchUpAfterWait();
    }
  }
}
