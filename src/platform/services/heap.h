// Heap blocks, from a heap of fixed size as on the PC: a block that does not fit ends the
// run with runtime error 203.
#pragma once

#include <cstddef>
#include "platform/services/runtime.h"

void* GetMem(std::size_t size, platform::ErrorSite site);
void FreeMem(void* block, std::size_t size);

namespace platform {
constexpr std::size_t HeapCapacity = 512 * 1024;
std::size_t HeapInUse();
}  // namespace platform
