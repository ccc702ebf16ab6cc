// Files written whole or not at all. The new contents go into a new file beside the old one (in
// the same folder, under a hidden name of its own), which is synced and renamed over the old
// one only once it is complete. A failure at any point, or a kill, leaves the old file as it
// was, and never a partial or empty file under its name.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether path is written beside and renamed into place: a regular file (or a symbolic link to
// one), or a name where nothing is yet. A FIFO, a device or a folder is not.
bool IsReplacedWhole(const std::string& path);

// Whether a ReplacementFile could replace path now: the file, if there is one, may be written,
// and so may its folder. 0, or the errno of what stands in the way.
int CheckReplaceable(const std::string& path);

// One file's replacement, from Begin to Finish. Each call returns 0 or the errno of its failure;
// after a failure the new file is gone and the old one is as it was.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() { Abandon(); }

  // Makes the new file beside path, or beside the file a symbolic link at path names, with the
  // old file's permissions (a new name: 0666 less the umask).
  int Begin(const std::string& path);
  int Write(std::string_view bytes);
  // Syncs the new file to the disk and renames it over the old one.
  int Finish();
  // Removes the new file, leaving the old one as it was.
  void Abandon();
  bool Begun() const { return fd_ >= 0; }

 private:
  int Failed(int err);  // abandons, and gives err back

  std::string target_;   // the file replaced
  std::string newPath_;  // the new file beside it
  int fd_ = -1;
};

// Writes bytes to path whole or not at all, through a ReplacementFile. Refuses a path that is
// not replaced whole (a FIFO, a device, a folder). "" when done, else why not ("No space left
// on device").
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace platform
