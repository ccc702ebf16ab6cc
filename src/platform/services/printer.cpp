#include "platform/services/printer.h"

#include <optional>

#include "platform/services/clock.h"
#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

constexpr int DefaultTimeoutMs = 30000;

// Where the printer goes when nothing says: the system's printing, or the page in the browser.
#ifdef ABC_PRINTER_ON_PAGE
constexpr const char* DefaultDestination = "page";
#else
constexpr const char* DefaultDestination = "cups";
#endif

// An empty setting is the default.
std::string DestinationOrDefault(std::string value) { return value.empty() ? DefaultDestination : value; }

std::string destination = DefaultDestination;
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

void Check(int error, platform::SourcePlace where) {
  if (error != 0) RunError(error, where);
}

}  // namespace

void SetPrinterDestination(std::string value) { destination = DestinationOrDefault(std::move(value)); }

void SetPrinterTimeoutMs(int ms) { timeoutMs = ms; }
int PrinterTimeoutMs() { return timeoutMs; }

void SetPrintDelayMs(uint64_t ms) { printDelayMs = ms; }

bool FormMayBePrinted() {
  if (destination == NoPrinterDestination) return false;
  return !lastFormPrintedMs || ProgramTimeMs() >= *lastFormPrintedMs + printDelayMs;
}

void FormPrinted() { lastFormPrintedMs = ProgramTimeMs(); }

void ResetPrinter() {
  device.reset();
  destination = DefaultDestination;
  timeoutMs = DefaultTimeoutMs;
  printDelayMs = 0;
  lastFormPrintedMs.reset();
}

const std::string& PrinterDestination() { return destination; }
bool PrinterIsOpen() { return device != nullptr; }
void DropPrinter() { device.reset(); }

}  // namespace platform

void PrinterOpen(platform::SourcePlace where) {
  using namespace platform;
  int error = 0;
  device.reset();
  if (destination == NoPrinterDestination) {
    device = std::make_unique<NoPrinter>();
    return;
  }
#ifdef ABC_PRINTER_ON_PAGE
  if (destination == "page")
    device = OpenPagePrinter(error);
  else
#else
  if (destination == "cups")
    device = OpenCupsPrinter("", error);
  else if (destination.rfind("cups:", 0) == 0)
    device = OpenCupsPrinter(destination.substr(5), error);
  else
#endif
    device = OpenPathPrinter(destination, error);
  if (device == nullptr) RunError(error != 0 ? error : GeneralFailure, where);
}

void PrinterWrite(std::string_view text, platform::SourcePlace where) {
  if (!platform::device) platform::RunError(platform::FileNotOpen, where);
  platform::Check(platform::device->Write(text), where);
}

void PrinterWriteLn(platform::SourcePlace where) { PrinterWrite("\r\n", where); }

void PrinterClose(platform::SourcePlace where) {
  if (!platform::device) platform::RunError(platform::FileNotOpen, where);
  int error = platform::device->Close();
  platform::device.reset();
  platform::Check(error, where);
}
