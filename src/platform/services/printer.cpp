#include "platform/services/printer.h"

#include <cstdlib>

#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

// Where the printer goes when nothing says: the system's printing, or the page in the browser.
#ifdef ABC_PRINTER_ON_PAGE
constexpr const char* DefaultDestination = "page";
#else
constexpr const char* DefaultDestination = "cups";
#endif

std::string destination = [] {
  const char* setting = std::getenv("ABC_CORNER_PRINTER");
  return std::string(setting != nullptr && *setting != '\0' ? setting : DefaultDestination);
}();
std::unique_ptr<PrinterDevice> device;

void Check(int error, platform::SourcePlace where) {
  if (error != 0) RunError(error, where);
}

}  // namespace

void SetPrinterDestination(std::string value) { destination = std::move(value); }
const std::string& PrinterDestination() { return destination; }
bool PrinterIsOpen() { return device != nullptr; }

}  // namespace platform

void PrinterOpen(platform::SourcePlace where) {
  using namespace platform;
  int error = 0;
  device.reset();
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
