#include "platform/services/printer.h"

#include <cstdio>
#include <cstdlib>

#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

constexpr int DefaultTimeoutMs = 30000;

// The printing main handed in; none: paths only.
SystemPrinting systemPrinting{"", nullptr, nullptr};

// As set; empty: the system's printing, where the printer goes when nothing says.
std::string DestinationFromEnvironment() {
  const char* setting = std::getenv("ABC_CORNER_PRINTER");
  return std::string(setting != nullptr ? setting : "");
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

void Check(int error, platform::ErrorSite site) {
  if (error != 0) RunError(error, site);
}

}  // namespace

void SetSystemPrinting(const SystemPrinting& printing) { systemPrinting = printing; }

void SetPrinterDestination(std::string value) { destination = std::move(value); }

int PrinterTimeoutMs() {
  static const int ms = ReadTimeoutSetting();
  return ms;
}

void ResetPrinter() {
  device.reset();
  destination = DestinationFromEnvironment();
}

std::string PrinterDestination() { return destination.empty() ? systemPrinting.defaultDestination : destination; }
bool PrinterIsOpen() { return device != nullptr; }

}  // namespace platform

void PrinterOpen(platform::ErrorSite site) {
  using namespace platform;
  int error = 0;
  device.reset();
  const std::string to = PrinterDestination();
  if (systemPrinting.names != nullptr && systemPrinting.names(to))
    device = systemPrinting.open(to, error);
  else
    device = OpenPathPrinter(to, error);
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
  platform::device.reset();
  platform::Check(error, site);
}
