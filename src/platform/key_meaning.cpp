/*
 * Sorts a key press into one meaning, then acts on it: keystrokes are queued, a break or the
 * parent's exit is posted, and a full-screen switch is only reported back to the caller.
 */
#include "platform/key_meaning.h"

namespace platform {

KeyMeaning MeaningOfKeyPress(const KeyPress& press) {
  const KeyModifiers& held = press.held;
  if (press.pause) return held.ctrl ? KeyMeaning{KeyMeaning::Break, {}} : KeyMeaning{};
  if (press.key == &FunctionKey(11)) return {KeyMeaning::FullScreen, {}};
  // Tested before the general lookup, which would see only a modified Q; its Alt stroke goes
  // along, to be typed if the exit is declined.
  if (press.key == &LetterKey('Q') && held.alt && held.ctrl && held.shift)
    return {KeyMeaning::ParentExit, *LetterKey('Q').alt};

  if (press.key != nullptr)
    if (auto stroke = KeystrokeOf(*press.key, held)) return {KeyMeaning::Key, *stroke};
  // A printable key without Ctrl or Alt types its character, as the layout and Shift make it.
  const auto c = static_cast<unsigned char>(press.typed);
  // Through the unsigned cast a negative char fails the range: -23 becomes 233, above 126.
  if (c >= 32 && c <= 126 && !held.ctrl && !held.alt)
    return {KeyMeaning::Key, Keystroke{c, ScanOfCharacter(press.typed)}};
  return {};
}

KeyTaken TakeKeyPress(const KeyPress& press, bool fullScreen) {
  KeyTaken taken{.meaning = MeaningOfKeyPress(press)};
  switch (taken.meaning.kind) {
    case KeyMeaning::Key: taken.typed = PostKeystroke(taken.meaning.key); break;
    case KeyMeaning::Break: PostBreakKey(); break;
    case KeyMeaning::ParentExit:
      if (!PostParentExit()) taken.typed = PostKeystroke(taken.meaning.key);
      break;
    // Entering full screen needs no permission; only leaving it asks the child lock.
    case KeyMeaning::FullScreen: taken.switchFullScreen = !fullScreen || MayLeaveFullScreen(); break;
    case KeyMeaning::None: break;
  }
  return taken;
}

}  // namespace platform
