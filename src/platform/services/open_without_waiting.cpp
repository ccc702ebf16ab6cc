/*
 * Opens the path non-blocking, then examines the open descriptor to accept it, refuse it or make
 * it blocking again. Using fstat judges the very object that was opened, even if the path is
 * changed meanwhile.
 */
#include "platform/services/open_without_waiting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenWithoutWaiting(const std::string& path, int flags, OtherThanAFile other, bool* regular) {
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A socket, or the node of a device that is not there, cannot be opened at all.
    struct stat node;
    if (other == OtherThanAFile::Refused && (errno == ENXIO || errno == ENODEV) && stat(path.c_str(), &node) == 0 &&
        !S_ISREG(node.st_mode))
      errno = EACCES;
    return -1;
  }
  struct stat node;
  int err = 0;
  if (fstat(fd, &node) != 0) {
    err = errno;
  } else if (!S_ISREG(node.st_mode)) {
    if (other == OtherThanAFile::Refused) {
      err = EACCES;
    } else if (other == OtherThanAFile::Waited) {
      // F_SETFL replaces the status flags as a set, so the current ones are read first and only
      // O_NONBLOCK is taken out.
      int now = fcntl(fd, F_GETFL);
      if (now < 0 || fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) err = errno;
    }
  }
  if (err != 0) {
    // close may overwrite errno, hence the copy in err.
    close(fd);
    errno = err;
    return -1;
  }
  if (regular != nullptr) *regular = S_ISREG(node.st_mode);
  return fd;
}

}  // namespace platform
