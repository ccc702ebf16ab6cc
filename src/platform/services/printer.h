// The printer device "prn": where it goes is a setting (a CUPS queue, a device or a file).
// Every call is checked: a failure ends the run with the runtime error report.
#pragma once

#include "platform/services/runtime.h"
#include <cstdint>
#include <string>
#include <string_view>

void PrinterOpen(platform::ErrorSite site);
// Writes a string; it reaches the device before the call returns.
void PrinterWrite(std::string_view text, platform::ErrorSite site);
// Writes a line end, CR LF.
void PrinterWriteLn(platform::ErrorSite site);
void PrinterClose(platform::ErrorSite site);

namespace platform {
// "cups", "cups:QUEUE", a path, or "none" (nothing is printed); the system printing's own by
// default ("cups", "page" in the browser; an empty setting is the default too).
void SetPrinterDestination(std::string destination);
constexpr const char* NoPrinterDestination = "none";
// How long the printer may keep the program waiting (see PrinterTimeoutMs).
void SetPrinterTimeoutMs(int ms);
// Printing rationed: no form is printed within this much program time of the last one.
void SetPrintDelayMs(uint64_t ms);
// Whether a form answered Y is printed now: not with no printer, nor within the print delay.
bool FormMayBePrinted();
// A form was printed whole now.
void FormPrinted();
std::string PrinterDestination();
bool PrinterIsOpen();
// Lets go of a printer left open by a runtime error, without a word (a job under way is
// cancelled), for a program that starts again after the error.
void DropPrinter();
// As a run starts: no printer open (one left open is dropped unchecked), the default
// destination, time-out and print delay, and no form printed yet (a fresh run in the same
// process, in tests).
void ResetPrinter();
}  // namespace platform
