// The printer as a CUPS queue: the system's default queue, or one by name.
//
// As on a PC, where opening the printer device always succeeds and a printer that is off
// fails at the first write, nothing is contacted when the printer is opened. The first write
// looks the queue up, checks that it is ready and starts a job of plain text; every write is
// sent to the scheduler at once; closing finishes the job. A printer that was opened and
// closed without a write prints nothing and never reaches CUPS.
//
// Each of these steps is given the printer's time limit: a scheduler that does not answer
// within it is a printer that is not ready. A job that fails after it was created is
// cancelled before the failure is reported, so no half-sent job stays in the queue.
//
// libcups is loaded when the first job starts, not with the program: it brings GnuTLS,
// Kerberos and Avahi along, which a run that never prints would map and set up for nothing.
// Where it cannot be loaded the printer is not ready (152), with the reason on standard error.
#include "platform/services/printer_cups.h"

#include <cups/cups.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/services/printer_device.h"
#include "platform/services/run_time_library.h"
#include "platform/services/runtime.h"

namespace platform {
namespace {

// The library's file, as its Debian package installs it.
constexpr const char* CupsLibraryFile = "libcups.so.2";

// The calls made to libcups, each with its prototype from the library's own headers.
#define CUPS_CALLS(CALL)           \
  CALL(cupsCancelJob2)       \
  CALL(cupsCreateJob)        \
  CALL(cupsEncryption)       \
  CALL(cupsFinishDocument)   \
  CALL(cupsFreeDests)        \
  CALL(cupsGetDest)          \
  CALL(cupsGetDests2)        \
  CALL(cupsGetOption)        \
  CALL(cupsLastError)        \
  CALL(cupsLastErrorString)  \
  CALL(cupsServer)           \
  CALL(cupsStartDocument)    \
  CALL(cupsWriteRequestData) \
  CALL(httpClose)            \
  CALL(httpConnect2)         \
  CALL(httpFlushWrite)       \
  CALL(httpSetTimeout)       \
  CALL(ippPort)

struct CupsCalls {
  CUPS_CALLS(ABC_RUN_TIME_CALL)
};

struct LoadedCups {
  CupsCalls calls{};
  std::string failure;  // empty when every call was found
};

LoadedCups LoadCups() {
  RunTimeLibrary library(CupsLibraryFile);
  LoadedCups cups;
  CupsCalls& calls = cups.calls;
  CUPS_CALLS(ABC_FIND_RUN_TIME_CALL)
  cups.failure = library.Failure();
  return cups;
}

// libcups, loaded on the first call and kept for the rest of the run; null when it cannot be
// loaded, with the reason in why.
const CupsCalls* Cups(std::string& why) {
  static const LoadedCups cups = LoadCups();
  why = cups.failure;
  return cups.failure.empty() ? &cups.calls : nullptr;
}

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
int QueueProblem(const CupsCalls& cups, const cups_dest_t& dest) {
  const char* reasons = cups.cupsGetOption("printer-state-reasons", dest.num_options, dest.options);
  if (reasons != nullptr && (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed")))
    return PrinterOutOfPaper;
  const char* accepting = cups.cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (accepting != nullptr && std::string_view(accepting) == "false") return DeviceNotReady;
  const char* state = cups.cupsGetOption("printer-state", dest.num_options, dest.options);
  if (state != nullptr && std::string_view(state) == "5") return DeviceNotReady;  // stopped
  return 0;
}

class CupsPrinter final : public PrinterDevice {
 public:
  explicit CupsPrinter(std::string queue) : queue_(std::move(queue)) {}
  ~CupsPrinter() override {
    if (http_ != nullptr) cups_->httpClose(http_);
  }

  int Write(std::string_view bytes) override {
    StartClock();
    if (http_ == nullptr) {
      if (int error = StartJob(); error != 0) return Fail(error);
    }
    // A write of no bytes would end the document early: there is nothing to send.
    if (bytes.empty()) return 0;
    if (cups_->cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
        cups_->httpFlushWrite(http_) < 0)
      return Fail(DeviceWriteFault);
    return 0;
  }

  int Close() override {
    if (http_ == nullptr) return 0;  // nothing was written: no job
    StartClock();
    ipp_status_t status = cups_->cupsFinishDocument(http_, name_.c_str());
    if (status > IPP_STATUS_OK_CONFLICTING) return Fail(ErrorForIppStatus(status, DeviceWriteFault));
    cups_->httpClose(http_);
    http_ = nullptr;
    job_ = 0;
    return 0;
  }

 private:
  using Clock = std::chrono::steady_clock;

  // The time limit starts again for the step about to be taken.
  void StartClock() {
    deadline_ = Clock::now() + std::chrono::milliseconds(PrinterTimeoutMs());
    timedOut_ = false;
  }

  // Asked by libcups each time a wait on the scheduler has lasted the connection's timeout: go
  // on waiting while the step's time is not up.
  static int KeepWaiting(http_t*, void* self) {
    auto* printer = static_cast<CupsPrinter*>(self);
    if (Clock::now() < printer->deadline_) return 1;
    printer->timedOut_ = true;
    return 0;
  }

  // A connection to the scheduler whose every wait is bounded by the step's time limit. The
  // timeout is the whole limit: while libcups reads an answer's attributes it waits for the
  // rest once, for the timeout, and gives up without asking KeepWaiting, so a shorter one would
  // fail any answer that a busy scheduler sends in pieces a little apart.
  http_t* Connect() {
    int limitMs = PrinterTimeoutMs();
    http_t* http = cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
                                       cups_->cupsEncryption(), 1, limitMs, nullptr);
    if (http != nullptr) cups_->httpSetTimeout(http, limitMs / 1000.0, KeepWaiting, this);
    return http;
  }

  // Ends the job after a failure: the connection is dropped (it may be in the middle of a
  // request) and a job already created is cancelled on a fresh one. Returns error, or "not
  // ready" when the scheduler ran out of time.
  int Fail(int error) {
    if (timedOut_) error = DeviceNotReady;
    if (http_ != nullptr) cups_->httpClose(http_);
    http_ = nullptr;
    if (job_ != 0) {
      int job = job_;
      job_ = 0;
      StartClock();
      http_t* http = Connect();
      ipp_status_t status =
          http == nullptr ? IPP_STATUS_ERROR_SERVICE_UNAVAILABLE : cups_->cupsCancelJob2(http, name_.c_str(), job, 0);
      if (http != nullptr) cups_->httpClose(http);
      if (status > IPP_STATUS_OK_CONFLICTING)
        std::fprintf(stderr, "abc-corner: print job %d on %s could not be cancelled: %s\n", job, name_.c_str(),
                     cups_->cupsLastErrorString());
    }
    return error;
  }

  // Loads libcups, connects to the scheduler, finds the queue, checks it and starts the job's
  // document.
  int StartJob() {
    std::string why;
    if ((cups_ = Cups(why)) == nullptr) {
      std::fprintf(stderr, "abc-corner: printing through CUPS needs %s: %s\n", CupsLibraryFile, why.c_str());
      return DeviceNotReady;
    }
    http_ = Connect();
    if (http_ == nullptr) return DeviceNotReady;  // no scheduler to talk to

    cups_dest_t* dests = nullptr;
    int count = cups_->cupsGetDests2(http_, &dests);
    const cups_dest_t* dest = cups_->cupsGetDest(queue_.empty() ? nullptr : queue_.c_str(), nullptr, count, dests);
    int problem = dest == nullptr ? DeviceNotReady : QueueProblem(*cups_, *dest);
    if (dest != nullptr) name_ = dest->name;
    cups_->cupsFreeDests(count, dests);
    if (problem != 0) return problem;

    job_ = cups_->cupsCreateJob(http_, name_.c_str(), "abc-corner order form", 0, nullptr);
    if (job_ == 0) return ErrorForIppStatus(cups_->cupsLastError(), GeneralFailure);
    if (cups_->cupsStartDocument(http_, name_.c_str(), job_, "order form", CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE)
      return ErrorForIppStatus(cups_->cupsLastError(), DeviceWriteFault);
    return 0;
  }

  std::string queue_;  // empty for the default queue
  std::string name_;   // the queue the job went to
  const CupsCalls* cups_ = nullptr;  // once a job has been started
  http_t* http_ = nullptr;
  int job_ = 0;        // the job being sent, 0 when there is none
  Clock::time_point deadline_;
  bool timedOut_ = false;  // the scheduler did not answer within the step's time
};

bool NamesCups(const std::string& destination) { return destination == "cups" || destination.starts_with("cups:"); }

// "cups" is the default queue, "cups:QUEUE" one by name.
std::unique_ptr<PrinterDevice> OpenCups(const std::string& destination, int&) {
  return std::make_unique<CupsPrinter>(destination == "cups" ? std::string() : destination.substr(5));
}

}  // namespace

const SystemPrinting CupsPrinting{"cups", NamesCups, OpenCups};

}  // namespace platform
