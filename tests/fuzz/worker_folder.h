// A folder of this process's own, in the working directory, for the files a fuzz target
// writes: parallel workers (-jobs, -workers, -fork) all run in one folder, and a file they
// shared would be rewritten by one while another reads it. Removed when the process ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const char* WorkerFolder() {
  static char name[32];
  if (name[0] == '\0') {
    std::snprintf(name, sizeof name, "worker-%ld", static_cast<long>(getpid()));
    if (mkdir(name, 0755) != 0 && errno != EEXIST) {
      std::perror(name);
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(name, ignored);
    });
  }
  return name;
}

// The path of a file of that name in this process's folder.
inline std::string WorkerFile(const char* leaf) { return std::string(WorkerFolder()) + "/" + leaf; }
