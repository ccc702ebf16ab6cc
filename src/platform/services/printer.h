// The printer device "prn": where it goes is a setting (a CUPS queue, a device or a file).
// Every call is checked: a failure ends the run with the runtime error report.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

void PrinterOpen(std::source_location where = std::source_location::current());
// Writes a string; it reaches the device before the call returns.
void PrinterWrite(std::string_view text, std::source_location where = std::source_location::current());
// Writes a line end, CR LF.
void PrinterWriteLn(std::source_location where = std::source_location::current());
void PrinterClose(std::source_location where = std::source_location::current());

namespace platform {
// "cups", "cups:QUEUE", or a path; from --printer or ABC_CORNER_PRINTER, "cups" by default.
void SetPrinterDestination(std::string destination);
const std::string& PrinterDestination();
bool PrinterIsOpen();
}  // namespace platform
