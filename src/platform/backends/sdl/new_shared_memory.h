// Whether a window's surface lies in memory the X server shares: SDL makes such memory anew for
// each surface (a System V segment of its own), and the system hands a new segment out zeroed,
// which is black in the surface's pixels.
#pragma once

namespace platform {

// Whether the byte at lies in a System V shared memory segment the process has attached.
bool InSystemVSharedMemory(const void* at);

}  // namespace platform
