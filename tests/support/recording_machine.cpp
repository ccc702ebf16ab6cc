#include "support/recording_machine.h"

#include <stdexcept>

#include "platform/platform.h"

void RecordingMachine::WaitForInput() {
  ++waits;
  if (typed.empty()) throw std::runtime_error("the program waits for a key the test did not type");
  platform::PostKeystroke(typed.front());
  typed.pop_front();
}

RecordingMachine& StartRecordingMachine() {
  static RecordingMachine* machine = nullptr;
  delete machine;
  machine = new RecordingMachine;
  platform::SetMachine(machine);
  platform::ResetKeyboard();
  RegisterBGIdriver(EgaVgaDriverBlock);
  RegisterBGIfont(TriplexFontBlock);
  RegisterBGIfont(SansSerifFontBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  GraphResult();
  return *machine;
}
