/*
 * Opens a shared library as the object is built and looks names up in it, keeping a failure as
 * text rather than throwing.
 */
#include "platform/services/run_time_library.h"

#include <dlfcn.h>

namespace platform {

RunTimeLibrary::RunTimeLibrary(const char* file) : file_(file) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    failure_ = why != nullptr ? why : file_ + ": cannot be loaded";
  }
}

void* RunTimeLibrary::Symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* found = dlsym(handle_, name);
  // Only the first failure is kept.
  if (found == nullptr && failure_.empty()) failure_ = file_ + " has no " + name;
  return found;
}

}  // namespace platform
