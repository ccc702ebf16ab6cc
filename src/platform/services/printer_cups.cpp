// The printer as a CUPS queue: the system's default queue, or one by name.
//
// As on a PC, where opening the printer device always succeeds and a printer that is off
// fails at the first write, nothing is contacted when the printer is opened. The first write
// looks the queue up, checks that it is ready and starts a job of plain text; every write is
// sent to the scheduler at once; closing finishes the job. A printer that was opened and
// closed without a write prints nothing and never reaches CUPS.
#include <cups/cups.h>

#include <string>
#include <string_view>

#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

// The runtime error number for a refusal by the scheduler; fallback for any other refusal.
int ErrorForIppStatus(ipp_status_t status, int fallback) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED: return DeviceNotReady;
    default: return fallback;
  }
}

bool HasReason(std::string_view reasons, std::string_view reason) {
  while (!reasons.empty()) {
    auto comma = reasons.find(',');
    std::string_view one = reasons.substr(0, comma);
    if (one == reason || one == std::string(reason) + "-error") return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

// Whether the queue can take a job now: 0, or the runtime error number.
int QueueProblem(const cups_dest_t& dest) {
  const char* reasons = cupsGetOption("printer-state-reasons", dest.num_options, dest.options);
  if (reasons != nullptr && (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed")))
    return PrinterOutOfPaper;
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (accepting != nullptr && std::string_view(accepting) == "false") return DeviceNotReady;
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr && std::string_view(state) == "5") return DeviceNotReady;  // stopped
  return 0;
}

class CupsPrinter final : public PrinterDevice {
 public:
  explicit CupsPrinter(std::string queue) : queue_(std::move(queue)) {}
  ~CupsPrinter() override {
    if (http_ != nullptr) httpClose(http_);
  }

  int Write(std::string_view bytes) override {
    if (http_ == nullptr) {
      if (int error = StartJob(); error != 0) {
        if (http_ != nullptr) httpClose(http_);
        http_ = nullptr;
        return error;
      }
    }
    // A write of no bytes would end the document early: there is nothing to send.
    if (bytes.empty()) return 0;
    if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
      return DeviceWriteFault;
    if (httpFlushWrite(http_) < 0) return DeviceWriteFault;
    return 0;
  }

  int Close() override {
    if (http_ == nullptr) return 0;  // nothing was written: no job
    ipp_status_t status = cupsFinishDocument(http_, name_.c_str());
    httpClose(http_);
    http_ = nullptr;
    if (status > IPP_STATUS_OK_CONFLICTING) return ErrorForIppStatus(status, DeviceWriteFault);
    return 0;
  }

 private:
  // Connects to the scheduler, finds the queue, checks it and starts the job's document.
  int StartJob() {
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                         nullptr);
    if (http_ == nullptr) return DeviceNotReady;  // no scheduler to talk to

    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(http_, &dests);
    const cups_dest_t* dest =
        cupsGetDest(queue_.empty() ? nullptr : queue_.c_str(), nullptr, count, dests);
    int problem = dest == nullptr ? DeviceNotReady : QueueProblem(*dest);
    if (dest != nullptr) name_ = dest->name;
    cupsFreeDests(count, dests);
    if (problem != 0) return problem;

    int job = cupsCreateJob(http_, name_.c_str(), "abc-corner order form", 0, nullptr);
    if (job == 0) return ErrorForIppStatus(cupsLastError(), GeneralFailure);
    if (cupsStartDocument(http_, name_.c_str(), job, "order form", CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE)
      return ErrorForIppStatus(cupsLastError(), DeviceWriteFault);
    return 0;
  }

  std::string queue_;  // empty for the default queue
  std::string name_;   // the queue the job went to
  http_t* http_ = nullptr;
};

}  // namespace

std::unique_ptr<PrinterDevice> OpenCupsPrinter(const std::string& queue, int&) {
  return std::make_unique<CupsPrinter>(queue);
}

}  // namespace platform
