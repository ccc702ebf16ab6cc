// The printer as a device or file path.
//
// A file (or a name where nothing is yet) is printed whole or not at all: the form goes into a
// new file beside it, renamed over it when the printer is closed. The open only checks that
// the file could be written; nothing is made before the first write, so a visit that prints
// nothing leaves no file, and an old one as it was.
//
// A device or a FIFO is written in place. Nothing here waits without a bound. The open never
// waits. As on a PC, where a printer that is off fails at the first write and not at the open,
// a FIFO that no one reads or a device that is not there is opened again at the first write,
// and is then a printer that is not ready. A FIFO or device that takes no bytes for the
// printer's time limit is not ready either.
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/services/files.h"
#include "platform/services/open_without_waiting.h"
#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"
#include "platform/services/whole_file.h"

namespace platform {
namespace {

// A device error on write, as the printer reports it.
int WriteFailure(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return PrinterOutOfPaper;
    case EIO:
    case EPIPE: return DeviceWriteFault;
    case EAGAIN:
    case ENXIO:
    case ENODEV:
    case EBUSY: return DeviceNotReady;
    default: return GeneralFailure;
  }
}

// How long a device that takes nothing is waited for again when it claims to be ready: a
// device without readiness reports (the parallel port's) claims it all the time.
constexpr int RetryPauseMs = 20;

// Opens path for writing without waiting, creating a file. Returns 0 and sets fd and regular,
// or the runtime error number; notThere says whether the device (or a FIFO's reader) is
// missing for now. A FIFO or device stays non-blocking, for a bounded wait.
int OpenDevice(const std::string& path, int& fd, bool& regular, bool& notThere) {
  fd = OpenWithoutWaiting(path, O_WRONLY | O_CREAT, OtherThanAFile::NotWaited, &regular);
  notThere = fd < 0 && (errno == ENXIO || errno == ENODEV || errno == EAGAIN);
  if (fd >= 0) return 0;
  return notThere ? DeviceNotReady : RuntimeErrorForOpen(path, errno);
}

// A file printed whole: made beside the old one at the first write, put in its place at the close.
class FilePrinter final : public PrinterDevice {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}

  int Write(std::string_view bytes) override {
    if (!file_.Begun())
      if (int err = file_.Begin(path_); err != 0) return WriteFailure(err);
    int err = file_.Write(bytes);
    return err == 0 ? 0 : WriteFailure(err);
  }

  int Close() override {
    if (!file_.Begun()) return 0;
    int err = file_.Finish();
    return err == 0 ? 0 : WriteFailure(err);
  }

 private:
  std::string path_;
  ReplacementFile file_;  // an unfinished one is removed when the printer goes
};

class PathPrinter final : public PrinterDevice {
 public:
  // fd is -1 when the device was not there at the open: it is tried again at the first write.
  PathPrinter(std::string path, int fd, bool regular)
      : path_(std::move(path)), fd_(fd), emptyAtFirstWrite_(regular) {}
  ~PathPrinter() override {
    if (fd_ >= 0) close(fd_);
  }

  int Write(std::string_view bytes) override {
    if (fd_ < 0) {
      bool regular = false, notThere = false;
      if (int error = OpenDevice(path_, fd_, regular, notThere); error != 0) return error;
      emptyAtFirstWrite_ = regular;
    }
    if (emptyAtFirstWrite_) {
      emptyAtFirstWrite_ = false;
      if (ftruncate(fd_, 0) != 0) return WriteFailure(errno);
    }
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::milliseconds(PrinterTimeoutMs());
    auto deadline = Clock::now() + limit;
    bool claimedReady = false;  // the last wait said the device would take bytes
    while (!bytes.empty()) {
      ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        deadline = Clock::now() + limit;  // the device is taking bytes: its time starts again
        claimedReady = false;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) return DeviceWriteFault;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return WriteFailure(errno);
      // The device takes nothing now: wait until it will, within its time.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return DeviceNotReady;
      if (claimedReady) {
        timespec pause{0, static_cast<long>(std::min<decltype(left)>(left, RetryPauseMs)) * 1000000L};
        nanosleep(&pause, nullptr);
      }
      pollfd ready{fd_, POLLOUT, 0};
      int polled = poll(&ready, 1, static_cast<int>(left));
      if (polled < 0 && errno != EINTR) return WriteFailure(errno);
      claimedReady = polled > 0;
    }
    return 0;
  }

  int Close() override {
    int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && close(fd) != 0) return WriteFailure(errno);
    return 0;
  }

 private:
  std::string path_;
  int fd_;
  bool emptyAtFirstWrite_;
};

}  // namespace

std::unique_ptr<PrinterDevice> OpenPathPrinter(const std::string& path, int& error) {
  if (IsReplacedWhole(path)) {
    if (int err = CheckReplaceable(path); err != 0) {
      error = RuntimeErrorForOpen(path, err);
      return nullptr;
    }
    return std::make_unique<FilePrinter>(path);
  }
  int fd = -1;
  bool regular = false, notThere = false;
  error = OpenDevice(path, fd, regular, notThere);
  if (error != 0 && !notThere) return nullptr;
  error = 0;
  return std::make_unique<PathPrinter>(path, fd, regular);
}

}  // namespace platform
