// Where a picture file is found when the program is given only its name: the working
// directory first (a folder of one's own pictures), then the user's own picture folder, then
// the pictures installed with the program.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The user's own picture folder: $XDG_DATA_HOME/abc-corner/pictures when XDG_DATA_HOME is an
// absolute path, else ~/.local/share/abc-corner/pictures; "" when HOME is not set either.
std::string UserPictureFolder();

// The folders a picture name is looked up in, in order: ".", then
// $XDG_DATA_HOME/abc-corner/pictures (or ~/.local/share/abc-corner/pictures), then the
// installed pictures found from the program's own location. Folders that cannot be named
// (no HOME, no program location) are left out; folders that do not exist stay in.
std::vector<std::string> PictureFolders();

// The path to open for a picture name: in the first folder that has the name, matched exactly
// and then without regard to case. A name with a folder in it is looked up in that folder
// alone. "" when the name is found nowhere.
std::string FindPictureFile(const std::string& name);

}  // namespace platform
