// The printer as a device or file path, opened for writing and created.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/files.h"
#include "platform/services/printer_device.h"
#include "platform/services/runtime.h"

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

class PathPrinter final : public PrinterDevice {
 public:
  explicit PathPrinter(int fd) : fd_(fd) {}
  ~PathPrinter() override {
    if (fd_ >= 0) close(fd_);
  }
  int Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return WriteFailure(errno);
      if (n == 0) return DeviceWriteFault;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
  }
  int Close() override {
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return WriteFailure(errno);
    return 0;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<PrinterDevice> OpenPathPrinter(const std::string& path, int& error) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = RuntimeErrorForOpen(path, errno);
    return nullptr;
  }
  return std::make_unique<PathPrinter>(fd);
}

}  // namespace platform
