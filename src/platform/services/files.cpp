#include "platform/services/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/open_without_waiting.h"
#include "platform/services/picture_folders.h"
#include "platform/services/runtime.h"

namespace platform {

int RuntimeErrorForErrno(int err) {
  switch (err) {
    case ENOENT: return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return PathNotFound;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return FileAccessDenied;
    case EIO: return DiskReadError;
    case ENOSPC:
    case EDQUOT: return DiskWriteError;
    default: return GeneralFailure;
  }
}

int OpenFileCount() {
  int entries = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  while (readdir(dir) != nullptr) ++entries;
  closedir(dir);
  return entries - 3;  // ".", ".." and the folder being read
}

int RuntimeErrorForOpen(const std::string& path, int err) {
  auto slash = path.find_last_of('/');
  if (err == ENOENT && slash != std::string::npos && slash != 0) {
    struct stat folder;
    if (stat(path.substr(0, slash).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return PathNotFound;
  }
  return RuntimeErrorForErrno(err);
}

}  // namespace platform

namespace {

// Only a regular file is read: a FIFO without a writer, or a device, would hold the reads for
// good, and is refused as access denied. Returns the descriptor, or -1 with errno.
int OpenRegularFile(const std::string& path) {
  return platform::OpenWithoutWaiting(path, O_RDONLY, platform::OtherThanAFile::Refused);
}

}  // namespace

void OpenForReading(ByteFile& file, const std::string& name, platform::ErrorSite site) {
  // A name that opens as it is given is the one the picture folders would find first (the
  // working directory, matched exactly): only a name not there is looked for further.
  int fd = OpenRegularFile(name);
  if (fd < 0 && errno == ENOENT) {
    std::string path = platform::FindPictureFile(name);
    if (!path.empty()) fd = OpenRegularFile(path);
    if (fd < 0 && path.empty()) errno = ENOENT;
  }
  if (fd < 0) platform::RunError(platform::RuntimeErrorForOpen(name, errno), site);
  file.fd = fd;
}

void BlockRead(ByteFile& file, void* buffer, std::size_t count, platform::ErrorSite site) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = read(file.fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) platform::RunError(errno == EISDIR ? platform::FileAccessDenied
                                                  : platform::RuntimeErrorForErrno(errno), site);
    if (n == 0) platform::RunError(platform::DiskReadError, site);
    done += static_cast<std::size_t>(n);
  }
}

void CloseFile(ByteFile& file, platform::ErrorSite site) {
  int fd = file.fd;
  file.fd = -1;
  if (fd < 0 || close(fd) != 0) platform::RunError(fd < 0 ? platform::FileNotOpen : platform::RuntimeErrorForErrno(errno), site);
}
