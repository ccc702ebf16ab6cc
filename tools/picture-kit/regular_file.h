// Reading the files the tools are given: only a regular file, and only so much of it, so that a
// FIFO, a device or an endless file can neither keep a tool waiting nor fill its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace picture_kit {

// The first maxBytes bytes of path (all of a shorter file). Throws std::runtime_error when it
// cannot be opened or read ("cannot open PATH: why") or is not a regular file.
std::vector<uint8_t> ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace picture_kit
