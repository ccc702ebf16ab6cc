// Ending the run: Halt, the runtime error report and its error numbers.
#pragma once

#include <string>

#include "platform/services/error_sites.h"

// Ends the process at once with this exit code.
[[noreturn]] void Halt(int code);

namespace platform {

// Runtime error numbers.
enum RuntimeError : int {
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  FileAccessDenied = 5,
  DiskReadError = 100,
  DiskWriteError = 101,
  FileNotOpen = 103,
  DivisionByZero = 200,
  StackOverflow = 202,
  HeapOverflow = 203,
  DeviceNotReady = 152,
  PrinterOutOfPaper = 159,
  DeviceWriteFault = 160,
  GeneralFailure = 162,
};

// "Runtime error NNN at SSSS:OOOO." with CR LF.
std::string RuntimeErrorReport(int code, unsigned segment, unsigned offset);

// Writes the report for a failure at the given site, at the site's place, to standard output
// and ends the run with the error number as exit status. Nothing is closed or restored first.
// When the program restarts on errors and is up, it throws ProgramRestart instead of ending the
// run.
[[noreturn]] void RunError(int code, ErrorSite site);

// Under the child lock a runtime error starts the program again from its title instead of
// ending the run (set by main). Only an error of a program that is up restarts it: one during
// the start itself (before the menu) would only come again, so it ends the run as ever.
struct ProgramRestart {
  int code;
};
void SetRestartOnError(bool on);
// The program has started and waits on its menu: an error from now on may restart it.
void ProgramIsUp();

}  // namespace platform
