/*
 * Scans the table for an exact name; only one-letter names ignore case: "a" finds "A", "esc" finds
 * nothing.
 */
#include "platform/pc_keys.h"

namespace platform {

const PcKey* FindPcKey(std::string_view name) {
  for (const PcKey& key : PcKeys) {
    if (key.name == name) return &key;
    if (name.size() == 1 && key.name.size() == 1 && pc_keys_detail::Lower(key.name[0]) == pc_keys_detail::Lower(name[0]))
      return &key;
  }
  return nullptr;
}

}  // namespace platform
