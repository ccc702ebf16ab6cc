#include "platform/backends/sdl/new_shared_memory.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

bool InSystemVSharedMemory(const void* at) {
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  bool inside = false;
  // Each line: start-end perms offset device inode [path]; an attached segment's path is
  // "/SYSV" and its key in hexadecimal.
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    std::uintptr_t start = 0, end = 0;
    int pathAt = 0;
    if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %*s %*s %*s %*s %n", &start, &end, &pathAt) != 2 || pathAt == 0)
      continue;
    if (address < start || address >= end) continue;
    inside = std::strncmp(line + pathAt, "/SYSV", 5) == 0;
    break;
  }
  std::fclose(maps);
  return inside;
}

}  // namespace platform
