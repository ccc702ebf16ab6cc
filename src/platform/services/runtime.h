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
[[noreturn]] void RunError(int code, ErrorSite site);

}  // namespace platform
