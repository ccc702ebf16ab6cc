#include "platform/services/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <unordered_map>

namespace platform {
namespace {

// A listing is used again only when the folder last changed this long before it was read:
// the change a file system stamps on the folder may be rounded to as much as two seconds
// (FAT), so a change just after the reading could otherwise bear the same time as the last.
constexpr time_t SettledSeconds = 2;

// No more folders than this are kept; the program looks in three, and names with a folder.
constexpr std::size_t MostFoldersKept = 16;

struct Listing {
  timespec modified, changed;  // the folder's times when it was read
  bool settled;                // read long enough after its last change to be used again
  std::unordered_map<std::string, std::string> byFoldedName;  // the first entry of each folded name
};

// By the folder itself, its device and inode, however it is named ("." names the working
// directory of the moment).
std::map<std::pair<dev_t, ino_t>, Listing> listings;

std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Unchanged(const Listing& listing, const struct stat& now) {
  return listing.settled && SameTime(listing.modified, now.st_mtim) && SameTime(listing.changed, now.st_ctim);
}

// Reads the listing of folder, and in folderThen its state as it was read; false when it
// cannot be read.
bool ReadListing(const std::string& folder, time_t readAt, struct stat& folderThen, Listing& listing) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fstat(fd, &folderThen) == 0 ? fdopendir(fd) : nullptr;
  if (dir == nullptr) {
    close(fd);
    return false;
  }
  listing = {folderThen.st_mtim, folderThen.st_ctim, false, {}};
  listing.settled = folderThen.st_mtim.tv_sec + SettledSeconds < readAt &&
                    folderThen.st_ctim.tv_sec + SettledSeconds < readAt;
  while (dirent* entry = readdir(dir)) listing.byFoldedName.emplace(Folded(entry->d_name), entry->d_name);
  closedir(dir);
  return true;
}

}  // namespace

std::string EntryWithoutRegardToCase(const std::string& folder, const std::string& name) {
  // The time is taken before the folder's: a change after it is stamped no earlier.
  const time_t now = time(nullptr);
  struct stat folderNow;
  if (stat(folder.c_str(), &folderNow) != 0) return {};
  auto kept = listings.find({folderNow.st_dev, folderNow.st_ino});
  if (kept == listings.end() || !Unchanged(kept->second, folderNow)) {
    if (kept != listings.end()) listings.erase(kept);
    if (listings.size() >= MostFoldersKept) listings.clear();
    Listing fresh;
    if (!ReadListing(folder, now, folderNow, fresh)) return {};
    kept = listings.insert_or_assign({folderNow.st_dev, folderNow.st_ino}, std::move(fresh)).first;
  }
  const auto found = kept->second.byFoldedName.find(Folded(name));
  return found == kept->second.byFoldedName.end() ? std::string() : found->second;
}

}  // namespace platform
