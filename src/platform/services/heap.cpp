/*
 * Counts the bytes handed out against a fixed capacity, while malloc supplies the blocks.
 */
#include "platform/services/heap.h"

#include <cstdlib>

#include "platform/services/runtime.h"

namespace platform {
namespace {
std::size_t inUse = 0;
}
std::size_t HeapInUse() { return inUse; }
}  // namespace platform

void* GetMem(std::size_t size, platform::ErrorSite site) {
  if (size > platform::HeapCapacity - platform::HeapInUse()) platform::RunError(platform::HeapOverflow, site);
  // A block of size 0 still gets a byte, so null can only mean failure.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) platform::RunError(platform::HeapOverflow, site);
  platform::inUse += size;
  return block;
}

void FreeMem(void* block, std::size_t size) {
  if (block == nullptr) return;
  std::free(block);
  // The size must be the one given to GetMem, or the count drifts.
  platform::inUse -= size;
}
