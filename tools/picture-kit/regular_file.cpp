/*
 * Loads a file in one pass: it opens the path, checks the open descriptor rather than the name,
 * then reads until the end of the file or the limit.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace picture_kit {

std::vector<uint8_t> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK makes the open return at once on a FIFO without a writer, so that fstat can turn it
  // away.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  struct stat node;
  if (fstat(fd, &node) != 0 || !S_ISREG(node.st_mode)) {
    close(fd);
    throw std::runtime_error(path + " is not a regular file");
  }
  // As long as the file says it is, and a little more for one that grows meanwhile.
  std::vector<uint8_t> bytes(std::min(maxBytes, static_cast<std::size_t>(node.st_size) + 4096));
  std::size_t done = 0;
  while (done < maxBytes) {
    // Grows only when full and below maxBytes, so read is never asked for 0 bytes, which would
    // look like the end of the file.
    if (done == bytes.size()) bytes.resize(std::min(maxBytes, 2 * bytes.size()));
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close may change errno.
      const int err = errno;
      close(fd);
      throw std::runtime_error("cannot read " + path + ": " + std::strerror(err));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

}  // namespace picture_kit
