// Names in a folder without regard to case, from the folder's listing. A listing is read once
// and used again while the folder is unchanged, so that a folder of many other files is not
// read again for every name looked up in it. Only names are kept, never what the files hold.
#pragma once

#include <string>

namespace platform {

// The name of the first entry in folder's listing that is name without regard to case
// (ASCII letters, as file names on the original's disks matched); "" when there is none or the
// folder cannot be read. An entry made or removed since the last look is seen.
std::string EntryWithoutRegardToCase(const std::string& folder, const std::string& name);

}  // namespace platform
