/*
 * Keeps the one open printer device and the settings that choose it, and turns the error numbers
 * the device returns into runtime errors at the caller's site. PrinterOpen picks the device from
 * the destination, and writes and the close then reach it through one interface. The pacing of
 * forms stands apart from the device: it compares program time with the moment FormPrinted last
 * recorded.
 */
#include "platform/services/printer.h"

#include <optional>

#include "platform/services/clock.h"
#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

constexpr int DefaultTimeoutMs = 30000;

// The printing main handed in; none: paths only.
SystemPrinting systemPrinting{"", nullptr, nullptr};

// As set; empty: the system's printing, where the printer goes when nothing says.
std::string destination;
int timeoutMs = DefaultTimeoutMs;
uint64_t printDelayMs = 0;
std::optional<uint64_t> lastFormPrintedMs;

// "none": the printer takes everything and sends it nowhere.
class NoPrinter final : public PrinterDevice {
 public:
  int Write(std::string_view) override { return 0; }
  int Close() override { return 0; }
};

std::unique_ptr<PrinterDevice> device;

void Check(int error, platform::ErrorSite site) {
  if (error != 0) RunError(error, site);
}

}  // namespace

void SetSystemPrinting(const SystemPrinting& printing) { systemPrinting = printing; }

void SetPrinterDestination(std::string value) { destination = std::move(value); }

void SetPrinterTimeoutMs(int ms) { timeoutMs = ms; }
int PrinterTimeoutMs() { return timeoutMs; }

void SetPrintDelayMs(uint64_t ms) { printDelayMs = ms; }

bool FormMayBePrinted() {
  if (destination == NoPrinterDestination) return false;
  // The first form of a run has no predecessor to wait for. With a delay of 60000 and the last
  // form at 10000, the next may print from 70000 on.
  return !lastFormPrintedMs || ProgramTimeMs() >= *lastFormPrintedMs + printDelayMs;
}

void FormPrinted() { lastFormPrintedMs = ProgramTimeMs(); }

void ResetPrinter() {
  device.reset();
  destination.clear();
  timeoutMs = DefaultTimeoutMs;
  printDelayMs = 0;
  lastFormPrintedMs.reset();
}

std::string PrinterDestination() { return destination.empty() ? systemPrinting.defaultDestination : destination; }
bool PrinterIsOpen() { return device != nullptr; }
void DropPrinter() { device.reset(); }

}  // namespace platform

void PrinterOpen(platform::ErrorSite site) {
  using namespace platform;
  int error = 0;
  // A printer still open is destroyed without Close, so no error of its closing is reported, and a
  // failed open leaves none behind.
  device.reset();
  const std::string to = PrinterDestination();
  if (to == NoPrinterDestination) {
    device = std::make_unique<NoPrinter>();
    return;
  }
  // With no system printing handed in, names is null and the destination is taken as a path.
  if (systemPrinting.names != nullptr && systemPrinting.names(to))
    device = systemPrinting.open(to, error);
  else
    device = OpenPathPrinter(to, error);
  // An opener that returns null but leaves error at 0 is still reported, as GeneralFailure.
  if (device == nullptr) RunError(error != 0 ? error : GeneralFailure, site);
}

void PrinterWrite(std::string_view text, platform::ErrorSite site) {
  if (!platform::device) platform::RunError(platform::FileNotOpen, site);
  platform::Check(platform::device->Write(text), site);
}

void PrinterWriteLn(platform::ErrorSite site) { PrinterWrite("\r\n", site); }

void PrinterClose(platform::ErrorSite site) {
  if (!platform::device) platform::RunError(platform::FileNotOpen, site);
  int error = platform::device->Close();
  // Released before the result is checked, so a failed close also leaves no printer open when the
  // error is raised.
  platform::device.reset();
  platform::Check(error, site);
}
