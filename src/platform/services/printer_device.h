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

// Opens a device or file path. On failure returns null and sets error to the runtime error
// number.
std::unique_ptr<PrinterDevice> OpenPathPrinter(const std::string& path, int& error);

// The system's printing, as main hands it in (SetSystemPrinting): the destination that names it
// when nothing else is set, and how it opens the destinations it names ("cups" and
// "cups:QUEUE" on the desktop, "page" in the browser). Every other destination is a path.
struct SystemPrinting {
  const char* defaultDestination;
  // Whether the destination is one of the system's.
  bool (*names)(const std::string& destination);
  // Opens one of its destinations; on failure returns null and sets error to the runtime error
  // number.
  std::unique_ptr<PrinterDevice> (*open)(const std::string& destination, int& error);
};

// Without it, only paths can be printed to.
void SetSystemPrinting(const SystemPrinting& printing);

}  // namespace platform
