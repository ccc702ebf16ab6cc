#include "platform/services/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// A name of its own for each new file: the process and a count. A name that is taken (left by a
// copy that was killed) is passed over, as the open never takes a name that exists.
std::string NewFileSuffix() {
  static std::atomic<unsigned> count{0};
  return ".new-" + std::to_string(getpid()) + "-" + std::to_string(count++);
}

// Names longer than this are cut in the new file's name, so that it stays within a name's 255 bytes.
constexpr std::size_t MostNameKept = 200;

// The folder that holds path.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file that replacing path replaces: the one a symbolic link names, or path itself. 0 or errno.
int ReplacedFile(const std::string& path, std::string& file) {
  struct stat node;
  file = path;
  if (lstat(path.c_str(), &node) != 0 || !S_ISLNK(node.st_mode)) return 0;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return errno;
  file = real;
  std::free(real);
  return 0;
}

}  // namespace

bool IsReplacedWhole(const std::string& path) {
  struct stat node;
  if (stat(path.c_str(), &node) == 0) return S_ISREG(node.st_mode);
  // Nothing there yet; a symbolic link that names nothing is not a new name.
  return errno == ENOENT && lstat(path.c_str(), &node) != 0;
}

int CheckReplaceable(const std::string& path) {
  std::string file;
  if (int err = ReplacedFile(path, file); err != 0) return err;
  if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return errno;
  if (faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

int ReplacementFile::Begin(const std::string& path) {
  Abandon();
  // A symbolic link stays; the file it names is replaced.
  if (int err = ReplacedFile(path, target_); err != 0) return err;
  struct stat old;
  const bool existed = stat(target_.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) return errno;
  const mode_t mode = existed ? old.st_mode & 07777 : 0666;
  const auto slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = target_.substr(folder.size()).substr(0, MostNameKept);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + "." + name + NewFileSuffix();
    fd_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      newPath_ = candidate;
      break;
    }
    if (errno != EEXIST) return errno;
  }
  if (fd_ < 0) return EEXIST;
  // The umask may have taken bits of the old file's permissions away.
  if (existed && fchmod(fd_, mode) != 0) return Failed(errno);
  return 0;
}

int ReplacementFile::Write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(n < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int ReplacementFile::Finish() {
  if (fd_ < 0) return EBADF;
  // The new file's bytes are on the disk before its name is: after a crash the name holds the
  // old file or the whole new one. (The folder is not synced: the rename is whole either way,
  // and a crash just after it may only leave the old file.)
  if (fsync(fd_) != 0) return Failed(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || rename(newPath_.c_str(), target_.c_str()) != 0) return Failed(errno);
  newPath_.clear();
  return 0;
}

void ReplacementFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!newPath_.empty()) unlink(newPath_.c_str());
  newPath_.clear();
}

int ReplacementFile::Failed(int err) {
  Abandon();
  return err;
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  if (!IsReplacedWhole(path)) return "not a regular file";
  ReplacementFile file;
  int err = file.Begin(path);
  if (err == 0) err = file.Write(bytes);
  if (err == 0) err = file.Finish();
  return err == 0 ? std::string() : std::strerror(err);
}

}  // namespace platform
