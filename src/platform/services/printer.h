// The printer device "prn": where it goes is a setting (a CUPS queue, a device or a file).
// Every call is checked: a failure ends the run with the runtime error report.
#pragma once

#include "platform/services/runtime.h"
#include <string>
#include <string_view>

void PrinterOpen(platform::ErrorSite site);
// Writes a string; it reaches the device before the call returns.
void PrinterWrite(std::string_view text, platform::ErrorSite site);
// Writes a line end, CR LF.
void PrinterWriteLn(platform::ErrorSite site);
void PrinterClose(platform::ErrorSite site);

namespace platform {
// "cups", "cups:QUEUE", or a path; from --printer or ABC_CORNER_PRINTER, the system printing's
// own by default ("cups"; an empty setting is the default too).
void SetPrinterDestination(std::string destination);
std::string PrinterDestination();
bool PrinterIsOpen();
// As a run starts: no printer open (one left open is dropped unchecked) and the destination
// ABC_CORNER_PRINTER names (a fresh run in the same process, in tests).
void ResetPrinter();
}  // namespace platform
