#pragma once

#include <cstdint>
#include <string>

namespace platform {
// Writes width x height pixels of 0xRRGGBB as an RGB PNG, whole or not at all (a file that
// was there stays as it was); false with a message on failure.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error);
}  // namespace platform
