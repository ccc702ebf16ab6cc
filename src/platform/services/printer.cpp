#include "platform/services/printer.h"

#include <cstdio>
#include <cstdlib>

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

std::string DestinationFromEnvironment() {
  const char* setting = std::getenv("ABC_CORNER_PRINTER");
  return DestinationOrDefault(setting != nullptr ? setting : "");
}

std::string destination = DestinationFromEnvironment();

int ReadTimeoutSetting() {
  const char* setting = std::getenv("ABC_CORNER_PRINTER_TIMEOUT_MS");
  if (setting == nullptr || *setting == '\0') return DefaultTimeoutMs;
  char* end = nullptr;
  long ms = std::strtol(setting, &end, 10);
  if (*end != '\0' || ms <= 0 || ms > 3600000) {
    std::fprintf(stderr, "abc-corner: ABC_CORNER_PRINTER_TIMEOUT_MS=%s is not a time from 1 to 3600000 ms; "
                         "using %d\n", setting, DefaultTimeoutMs);
    return DefaultTimeoutMs;
  }
  return static_cast<int>(ms);
}

std::unique_ptr<PrinterDevice> device;

void Check(int error, platform::SourcePlace where) {
  if (error != 0) RunError(error, where);
}

}  // namespace

void SetPrinterDestination(std::string value) { destination = DestinationOrDefault(std::move(value)); }

int PrinterTimeoutMs() {
  static const int ms = ReadTimeoutSetting();
  return ms;
}

void ResetPrinter() {
  device.reset();
  destination = DestinationFromEnvironment();
}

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
