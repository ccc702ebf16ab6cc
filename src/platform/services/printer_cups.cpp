// The printer as a CUPS queue. Printing through CUPS is not connected yet: the queue is
// reported as not ready at the first write, as a printer that is switched off would be.
#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

class UnconnectedCupsPrinter final : public PrinterDevice {
 public:
  int Write(std::string_view) override { return DeviceNotReady; }
  int Close() override { return 0; }
};

}  // namespace

std::unique_ptr<PrinterDevice> OpenCupsPrinter(const std::string&, int&) {
  return std::make_unique<UnconnectedCupsPrinter>();
}

}  // namespace platform
