// The printer device "prn": where it goes is a setting (a CUPS queue, a device or a file).
// Every call is checked: a failure ends the run with the runtime error report.
#pragma once

#include "platform/services/runtime.h"
#include <string>
#include <string_view>

void PrinterOpen(platform::SourcePlace where = {});
// Writes a string; it reaches the device before the call returns.
void PrinterWrite(std::string_view text, platform::SourcePlace where = {});
// Writes a line end, CR LF.
void PrinterWriteLn(platform::SourcePlace where = {});
void PrinterClose(platform::SourcePlace where = {});

namespace platform {
// "cups", "cups:QUEUE", or a path; from --printer or ABC_CORNER_PRINTER, "cups" by default
// (an empty setting is the default too).
void SetPrinterDestination(std::string destination);
const std::string& PrinterDestination();
bool PrinterIsOpen();
// As a run starts: no printer open (one left open is dropped unchecked) and the destination
// ABC_CORNER_PRINTER names (a fresh run in the same process, in tests).
void ResetPrinter();
}  // namespace platform
