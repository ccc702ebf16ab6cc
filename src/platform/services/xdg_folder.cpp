/*
 * Builds a folder path from the environment without touching the disk.
 */
#include "platform/services/xdg_folder.h"

#include <cstdlib>

namespace platform {

std::string XdgFolder(const char* variable, const char* homeDefault, const std::string& part) {
  const char* base = std::getenv(variable);
  if (base != nullptr && base[0] == '/') return std::string(base) + "/" + part;
  const char* home = std::getenv("HOME");
  // With HOME "/h", default ".config" and part "x" this gives "/h/.config/x".
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/" + homeDefault + "/" + part;
  return {};
}

}  // namespace platform
