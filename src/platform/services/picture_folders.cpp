#include "platform/services/picture_folders.h"

#include "platform/services/xdg_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/services/folder_listing.h"

#ifndef ABC_PICTURES_FROM_BINDIR
#define ABC_PICTURES_FROM_BINDIR "../share/abc-corner/pictures"
#endif

namespace platform {
namespace {

// A folder "has" a name when anything by that name is there: a file that cannot be read is
// still the one meant, and opening it reports why.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The folder the running program file is in, or "" when it cannot be told.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The entry whose name is name in the folder that prefix names (with its closing '/', or ""
// for the working directory), matched exactly and else without regard to case; "" if none.
std::string MatchIn(const std::string& prefix, const std::string& name) {
  std::string exact = prefix + name;
  if (Exists(exact)) return exact;
  std::string entry = EntryWithoutRegardToCase(prefix.empty() ? "." : prefix, name);
  return entry.empty() ? std::string() : prefix + entry;
}

}  // namespace

std::string UserPictureFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share", "abc-corner/pictures"); }

std::vector<std::string> PictureFolders() {
  std::vector<std::string> folders = {"."};
  std::string user = UserPictureFolder();
  if (!user.empty()) folders.push_back(user);
  std::string program = ProgramFolder();
  if (!program.empty()) folders.push_back(program + "/" + ABC_PICTURES_FROM_BINDIR);
  return folders;
}

std::string FindPictureFile(const std::string& name) {
  if (name.empty()) return {};
  auto slash = name.find_last_of('/');
  if (slash != std::string::npos) return MatchIn(name.substr(0, slash + 1), name.substr(slash + 1));
  for (const std::string& folder : PictureFolders()) {
    std::string found = MatchIn(folder == "." ? std::string() : folder + "/", name);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace platform
