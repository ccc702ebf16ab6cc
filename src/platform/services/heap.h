// Heap blocks, from a heap of fixed size as on the PC: a block that does not fit ends the
// run with runtime error 203.
#pragma once

#include <cstddef>
#include <source_location>

void* GetMem(std::size_t size, std::source_location where = std::source_location::current());
void FreeMem(void* block, std::size_t size);

namespace platform {
constexpr std::size_t HeapCapacity = 512 * 1024;
std::size_t HeapInUse();
}  // namespace platform
