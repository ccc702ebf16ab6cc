// Where the printer device "prn" goes: a device or file path, or a CUPS queue.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Each returns 0, or the runtime error number of the failure.
  virtual int Write(std::string_view bytes) = 0;
  virtual int Close() = 0;
};

// How long a write or the print server may keep the printer waiting before it counts as not
// ready (152): ABC_CORNER_PRINTER_TIMEOUT_MS, 30 seconds by default (set by main).
int PrinterTimeoutMs();

// Opens the destination: "cups", "cups:QUEUE", "page" or a path. On failure returns null and sets
// error to the runtime error number.
std::unique_ptr<PrinterDevice> OpenPathPrinter(const std::string& path, int& error);
std::unique_ptr<PrinterDevice> OpenCupsPrinter(const std::string& queue, int& error);
// The page's printer, in the browser ("page"): the page prints each job.
std::unique_ptr<PrinterDevice> OpenPagePrinter(int& error);

}  // namespace platform
