// Where a window's surface may lie: in a System V segment shared with the X server (which
// starts out black), or in memory of the process's own, which must be cleared.
#include "platform/backends/sdl/new_shared_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A segment of the size of a window's surface, attached for the test's length.
class Segment {
 public:
  explicit Segment(std::size_t bytes) : bytes_(bytes) {
    id_ = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id_ >= 0) at_ = static_cast<unsigned char*>(shmat(id_, nullptr, 0));
  }
  ~Segment() {
    if (at_ != reinterpret_cast<unsigned char*>(-1) && at_ != nullptr) shmdt(at_);
    if (id_ >= 0) shmctl(id_, IPC_RMID, nullptr);
  }
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;
  bool Attached() const { return at_ != nullptr && at_ != reinterpret_cast<unsigned char*>(-1); }
  unsigned char* At() const { return at_; }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::size_t bytes_;
  int id_ = -1;
  unsigned char* at_ = nullptr;
};

constexpr std::size_t SurfaceBytes = 960 * 720 * 4;

TEST(NewSharedMemory, EveryByteOfAnAttachedSegmentIsInIt) {
  Segment segment(SurfaceBytes);
  ASSERT_TRUE(segment.Attached());
  for (std::size_t offset : {std::size_t{0}, SurfaceBytes / 2, SurfaceBytes - 1})
    EXPECT_TRUE(platform::InSystemVSharedMemory(segment.At() + offset)) << "offset " << offset;
}

TEST(NewSharedMemory, MemoryOfTheProcesssOwnIsNot) {
  std::vector<unsigned char> heap(SurfaceBytes);  // large enough to be mapped on its own
  std::vector<unsigned char> small(64);
  void* sharedAnonymous = mmap(nullptr, SurfaceBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(sharedAnonymous, MAP_FAILED);
  const int onTheStack = 0;
  struct Case {
    const char* what;
    const void* at;
  };
  const Case cases[] = {{"a large block of the heap", heap.data() + SurfaceBytes / 2},
                        {"a small block of the heap", small.data()},
                        {"shared memory without a segment", sharedAnonymous},
                        {"the stack", &onTheStack},
                        {"the program's code", reinterpret_cast<const void*>(&platform::InSystemVSharedMemory)},
                        {"nowhere", nullptr}};
  for (const Case& c : cases) EXPECT_FALSE(platform::InSystemVSharedMemory(c.at)) << c.what;
  munmap(sharedAnonymous, SurfaceBytes);
}

TEST(NewSharedMemory, ASegmentLetGoIsNoLongerIn) {
  unsigned char* at = nullptr;
  {
    Segment segment(SurfaceBytes);
    ASSERT_TRUE(segment.Attached());
    at = segment.At();
    ASSERT_TRUE(platform::InSystemVSharedMemory(at));
  }
  EXPECT_FALSE(platform::InSystemVSharedMemory(at));
}

}  // namespace
