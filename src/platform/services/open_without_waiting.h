// Opening a path without ever waiting at the open: a plain open of a FIFO with no one at its
// other end, or of some devices, waits for good.
#pragma once

#include <string>

namespace platform {

// What an open without waiting does with a path that is not a regular file: a FIFO, a socket,
// a device, or a folder opened for reading.
enum class OtherThanAFile {
  Refused,    // fails as EACCES, as do a socket and the node of a device that is not there
  Waited,     // is taken, and its reads and writes then wait as usual
  NotWaited,  // is taken, and its reads and writes fail with EAGAIN rather than wait
};

// Opens path with open(2)'s flags and O_NONBLOCK and O_CLOEXEC (a file it makes gets mode
// 0644). Returns the descriptor, or -1 with errno: a FIFO opened for writing that no one reads,
// or a device that is not there, fails as ENXIO or ENODEV unless refused. regular, when given,
// tells whether a regular file was opened. A regular file's descriptor keeps O_NONBLOCK, which
// never makes its reads or writes wait less or fail.
int OpenWithoutWaiting(const std::string& path, int flags, OtherThanAFile other, bool* regular = nullptr);

}  // namespace platform
