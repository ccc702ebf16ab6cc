// The user's own folders by the XDG base directory rules.
#pragma once

#include <string>

namespace platform {

// PART below $VARIABLE when that is an absolute path, else below $HOME/HOME_DEFAULT (".config",
// ".local/share"); "" when HOME is not set either.
std::string XdgFolder(const char* variable, const char* homeDefault, const std::string& part);

}  // namespace platform
