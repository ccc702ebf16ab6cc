// Byte files, opened by name: a bare name in the picture folders (picture_folders.h), a path
// as given. Every call is checked: a failure ends the run with the runtime error report.
#pragma once

#include <cstddef>
#include "platform/services/runtime.h"
#include <string>

struct ByteFile {
  int fd = -1;
};

// Opens an existing file for reading, record size 1 byte. A name is matched exactly first and
// then without regard to case, in each picture folder in turn. Only a regular file opens: a
// folder, FIFO, socket or device is refused at once as access denied (5), never waited on.
void OpenForReading(ByteFile& file, const std::string& name,
                    platform::ErrorSite site);
// Reads exactly count bytes; fewer is a failure (100).
void BlockRead(ByteFile& file, void* buffer, std::size_t count,
               platform::ErrorSite site);
void CloseFile(ByteFile& file, platform::ErrorSite site);

namespace platform {
// How many files the process has open now.
int OpenFileCount();
// How an operating system error number reads as a runtime error number.
int RuntimeErrorForErrno(int err);
// The same for a failed open of path: a name in a folder that does not exist is "path not
// found" (3) rather than "file not found" (2).
int RuntimeErrorForOpen(const std::string& path, int err);
}  // namespace platform
