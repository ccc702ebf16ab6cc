// Opening without waiting: what each kind of path gives for each way of treating what is not
// a regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/services/open_without_waiting.h"
#include "support/harness.h"

namespace fs = std::filesystem;
using platform::OtherThanAFile;

namespace {

// What there is at the path before the open.
enum class Node { Missing, File, Folder, FifoWithoutPeer, FifoWithPeer };

// Opens one path per case and compares the result with the table: the error, or the kind of file
// and the flags left on the descriptor. The test first builds the node that the case names, then
// calls OpenWithoutWaiting under an alarm, so that a blocking open ends the process instead of
// hanging it. A separate test checks the permissions of a file that the call creates.
struct OpenCase {
  const char* what;
  Node node;
  int flags;
  OtherThanAFile other;
  int err;           // 0: it opens
  bool regular;      // when it opens
  bool nonBlocking;  // when it opens
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.what; }

// Waited does not make the open itself wait: a FIFO without a reader still fails with ENXIO. It
// decides whether the descriptor of a FIFO is left blocking, while a regular file keeps O_NONBLOCK
// even under Waited.
const OpenCase Cases[] = {
    {"a file read, others refused", Node::File, O_RDONLY, OtherThanAFile::Refused, 0, true, true},
    {"a file made for writing", Node::Missing, O_WRONLY | O_CREAT, OtherThanAFile::Waited, 0, true, true},
    {"a missing file read", Node::Missing, O_RDONLY, OtherThanAFile::NotWaited, ENOENT, false, false},
    {"a folder refused", Node::Folder, O_RDONLY, OtherThanAFile::Refused, EACCES, false, false},
    {"a folder taken", Node::Folder, O_RDONLY, OtherThanAFile::NotWaited, 0, false, true},
    {"a FIFO without a writer refused", Node::FifoWithoutPeer, O_RDONLY, OtherThanAFile::Refused, EACCES, false, false},
    {"a FIFO without a reader", Node::FifoWithoutPeer, O_WRONLY, OtherThanAFile::Waited, ENXIO, false, false},
    {"a FIFO with a reader, waited on", Node::FifoWithPeer, O_WRONLY, OtherThanAFile::Waited, 0, false, false},
    {"a FIFO with a reader, not waited on", Node::FifoWithPeer, O_WRONLY, OtherThanAFile::NotWaited, 0, false, true},
};

class OpenWithoutWaitingTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenWithoutWaitingTest, GivesWhatThePathIs) {
  const OpenCase& c = GetParam();
  fs::path path = ScratchFolder("open") / "node";
  int peer = -1;
  switch (c.node) {
    case Node::Missing: break;
    case Node::File: std::ofstream(path) << "x"; break;
    case Node::Folder: fs::create_directory(path); break;
    case Node::FifoWithoutPeer: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Node::FifoWithPeer:
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      // A non-blocking read end opens at once without a writer. It has to exist before the call
      // under test, since a non-blocking open for writing needs a reader.
      peer = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(peer, 0);
      break;
  }
  alarm(10);  // an open that waits fails by signal
  // Starts as the opposite of the expected value, so a call that leaves it unset fails the
  // comparison.
  bool regular = !c.regular;
  errno = 0;
  int fd = platform::OpenWithoutWaiting(path, c.flags, c.other, &regular);
  // Saved at once, because later calls may overwrite errno.
  int err = errno;
  alarm(0);
  if (c.err != 0) {
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(err, c.err) << std::strerror(err);
  } else {
    ASSERT_GE(fd, 0) << std::strerror(err);
    EXPECT_EQ(regular, c.regular);
    EXPECT_EQ((fcntl(fd, F_GETFL) & O_NONBLOCK) != 0, c.nonBlocking);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
  }
  if (peer >= 0) close(peer);
}

INSTANTIATE_TEST_SUITE_P(Paths, OpenWithoutWaitingTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<OpenCase>& param) { return "Case" + std::to_string(param.index); });

TEST(OpenWithoutWaiting, MakesAFileOthersCanRead) {
  fs::path path = ScratchFolder("open-made") / "made";
  // The umask belongs to the whole process, so it is fixed for this one call and put back before
  // an assertion can leave the test. With 022, a creation mode of 0666 becomes 0644, the
  // permissions expected below.
  mode_t before = umask(022);
  int fd = platform::OpenWithoutWaiting(path, O_WRONLY | O_CREAT, OtherThanAFile::NotWaited);
  umask(before);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  close(fd);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
