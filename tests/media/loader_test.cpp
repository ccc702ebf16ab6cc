// The picture loaders against files on disk: what they read, what they draw, what they give
// back, and how a failed load ends the run.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "grf.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/recording_machine.h"
#include "support/unix_socket.h"

namespace fs = std::filesystem;

// A block a test keeps for the rest of its run, reachable so the leak checker does not report it.
void* HeldBlock = nullptr;

namespace {

using Pattern = std::function<uint8_t(int x, int y)>;

// Every colour, 0 included, in diagonal stripes.
uint8_t Stripes(int x, int y) { return static_cast<uint8_t>((x + 2 * y) % 16); }

// A file holding a width x height picture, cut or padded with pad bytes to size bytes.
std::vector<uint8_t> PictureBytes(int width, int height, std::size_t size, const Pattern& pattern = Stripes,
                                  uint8_t pad = 0) {
  picture_kit::IndexedImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Set(x, y, pattern(x, y));
  std::vector<uint8_t> bytes = picture_kit::EncodeGrf(image, picture_kit::GrfDataSize(width, height));
  bytes.resize(size, pad);
  return bytes;
}

// A domain socket bound at path, left behind as a socket file.
void BindSocket(const char* path) {
  const sockaddr_un address = UnixSocketAddress(path);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
  close(fd);
}

void SetHeader(std::vector<uint8_t>& bytes, int width, int height) {
  bytes[0] = static_cast<uint8_t>((width - 1) & 0xFF);
  bytes[1] = static_cast<uint8_t>((width - 1) >> 8);
  bytes[2] = static_cast<uint8_t>((height - 1) & 0xFF);
  bytes[3] = static_cast<uint8_t>((height - 1) >> 8);
}

// Each test runs in a folder of its own, on a cleared page 0.
class LoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    StartRecordingMachine();
    folder_ = ScratchFolder("loader");
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override { fs::current_path(previous_); }

  // Loads a card at (x, y) the way the boards do.
  static void Card(const std::string& name, int x, int y) {
    PicX = static_cast<int16_t>(x);
    PicY = static_cast<int16_t>(y);
    CardFileName = name;
    LoadCardPicture(CardFileName);
  }
  static void Icon(const std::string& name, int x, int y) {
    PicX = static_cast<int16_t>(x);
    PicY = static_cast<int16_t>(y);
    IconFileName = name;
    LoadIconPicture(IconFileName);
  }
  // Whether the page shows the pattern in the rectangle at (x, y), and nothing (colour
  // `around`) in a band of 3 pixels about it.
  static ::testing::AssertionResult Shows(int x, int y, int width, int height, const Pattern& pattern,
                                          int around = 0) {
    for (int j = y - 3; j < y + height + 3; ++j)
      for (int i = x - 3; i < x + width + 3; ++i) {
        if (i < 0 || j < 0 || i > GetMaxX() || j > GetMaxY()) continue;
        const bool inside = i >= x && j >= y && i < x + width && j < y + height;
        const int want = inside ? pattern(i - x, j - y) : around;
        if (PagePixel(i, j) != want)
          return ::testing::AssertionFailure() << "pixel (" << i << ", " << j << ") is " << PagePixel(i, j)
                                               << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }

  fs::path folder_, previous_;
};

TEST_F(LoaderTest, ExactSizeCardIsDrawnWholeAndItsSpareBytesIgnored) {
  std::vector<uint8_t> bytes = PictureBytes(64, 95, 3046);
  bytes[3044] = bytes[3045] = 0xFF;  // the two spare bytes
  WriteBytes("a.GRF", bytes);
  Card("a.GRF", 10, 65);
  EXPECT_TRUE(Shows(10, 65, 64, 95, Stripes));
  EXPECT_EQ(PicX, 10);
  EXPECT_EQ(PicY, 65);
  EXPECT_EQ(CardFileName, "a.GRF");
}

TEST_F(LoaderTest, ExactSizeIconIsDrawnWhole) {
  WriteBytes("s1.GRF", PictureBytes(30, 29, 470));
  Icon("s1.GRF", 100, 300);
  EXPECT_TRUE(Shows(100, 300, 30, 29, Stripes));
}

TEST_F(LoaderTest, BytesPastTheCountAreNeverRead) {
  // A 64 x 96 card: its last row lies past byte 3046 and must not be drawn.
  std::vector<uint8_t> card = PictureBytes(64, 96, 4000, Stripes, 0xFF);
  WriteBytes("b.GRF", card);
  Card("b.GRF", 110, 10);
  EXPECT_TRUE(Shows(110, 10, 64, 95, Stripes));

  std::vector<uint8_t> icon = PictureBytes(30, 30, 600, Stripes, 0xFF);
  WriteBytes("q1.GRF", icon);
  Icon("q1.GRF", 400, 300);
  EXPECT_TRUE(Shows(400, 300, 30, 29, Stripes));
}

TEST_F(LoaderTest, SmallerHeaderDrawsTheSmallerPictureOnly) {
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, GetMaxX(), GetMaxY());
  // 64 x 50, the rest of the 3046 bytes filled with set bits that must stay unused.
  WriteBytes("1.GRF", PictureBytes(64, 50, 3046, Stripes, 0xFF));
  Card("1.GRF", 10, 60);
  EXPECT_TRUE(Shows(10, 60, 64, 50, Stripes, 5));
  // A wider, shorter card, as our own cards are.
  WriteBytes("2.GRF", PictureBytes(96, 49, 3046, Stripes, 0xFF));
  Card("2.GRF", 200, 200);
  EXPECT_TRUE(Shows(200, 200, 96, 49, Stripes, 5));
}

TEST_F(LoaderTest, ColourZeroCoversWhatLayBeneath) {
  SetFillStyle(SolidFill, 14);
  Bar(0, 0, GetMaxX(), GetMaxY());
  WriteBytes("c.GRF", PictureBytes(64, 95, 3046, [](int, int) { return uint8_t{0}; }));
  Card("c.GRF", 210, 10);
  EXPECT_TRUE(Shows(210, 10, 64, 95, [](int, int) { return uint8_t{0}; }, 14));
}

TEST_F(LoaderTest, SamePictureTwiceAtTheSamePlaceChangesNothing) {
  WriteBytes("d.GRF", PictureBytes(64, 95, 3046));
  Card("d.GRF", 310, 10);
  const std::vector<uint8_t> once = PageColors(0);
  Card("d.GRF", 310, 10);
  const std::vector<uint8_t> twice = PageColors(0);
  EXPECT_EQ(once, twice);
}

TEST_F(LoaderTest, DrawsOnTheActivePageOnly) {
  WriteBytes("e.GRF", PictureBytes(64, 95, 3046));
  SetActivePage(1);
  ClearDevice();
  Card("e.GRF", 410, 10);
  EXPECT_TRUE(Shows(410, 10, 64, 95, Stripes));
  SetActivePage(0);
  EXPECT_EQ(DrawnPixels(), 0);
}

// Our choice for a header that describes more pixel rows than were read: the picture is cut
// to the whole rows that lie in the bytes read; nothing past them is drawn or read.
struct OversizedHeader {
  const char* what;
  bool icon;
  int width, height;  // as the header says
  int rowsDrawn;      // whole rows in the bytes read
};

void PrintTo(const OversizedHeader& c, std::ostream* out) { *out << c.what; }

class OversizedHeaderTest : public LoaderTest, public testing::WithParamInterface<OversizedHeader> {};

TEST_P(OversizedHeaderTest, IsCutToTheRowsRead) {
  const OversizedHeader& c = GetParam();
  const std::size_t count = c.icon ? 470 : 3046;
  // The file holds the whole picture the header describes; the loader reads only count bytes.
  std::vector<uint8_t> bytes = PictureBytes(c.width, c.height, picture_kit::GrfDataSize(c.width, c.height) + 2);
  WriteBytes("big.GRF", bytes);
  c.icon ? Icon("big.GRF", 0, 0) : Card("big.GRF", 0, 0);
  EXPECT_TRUE(Shows(0, 0, c.width, c.rowsDrawn, Stripes)) << c.what << ", " << count << " bytes read";
  EXPECT_EQ(platform::HeapInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, OversizedHeaderTest,
    testing::Values(OversizedHeader{"a card twice as tall", false, 64, 190, 95},
                    OversizedHeader{"a card as wide as the screen", false, 640, 20, 9},
                    OversizedHeader{"a card 8 wide and 800 tall", false, 8, 800, 760},
                    OversizedHeader{"an icon with a card's header", true, 64, 95, 14},
                    OversizedHeader{"an icon one row too tall", true, 30, 30, 29}),
    [](const testing::TestParamInfo<OversizedHeader>& param) { return "Case" + std::to_string(param.index); });

TEST_F(LoaderTest, HeaderTooWideForTheScreenDrawsNothing) {
  std::vector<uint8_t> bytes = PictureBytes(64, 95, 3046);
  SetHeader(bytes, 65536, 65536);
  WriteBytes("huge.GRF", bytes);
  Card("huge.GRF", 0, 0);
  EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(LoaderTest, NamesMatchExactlyFirstThenWithoutRegardToCase) {
  auto solid = [](uint8_t colour) { return [colour](int, int) { return colour; }; };
  WriteBytes("A.grf", PictureBytes(64, 95, 3046, solid(2)));
  Card("a.GRF", 10, 10);
  EXPECT_TRUE(Shows(10, 10, 64, 95, solid(2)));

  WriteBytes("a.GRF", PictureBytes(64, 95, 3046, solid(1)));
  Card("a.GRF", 10, 10);
  EXPECT_TRUE(Shows(10, 10, 64, 95, solid(1)));

  WriteBytes("USAFLAG.GRF", PictureBytes(64, 95, 3046, solid(4)));
  Card("usaflag.GRF", 210, 230);
  EXPECT_TRUE(Shows(210, 230, 64, 95, solid(4), 0));

  // A name with a folder in it: in that folder, its name without regard to case, and never
  // the working directory's file of the same name.
  fs::create_directory("sub");
  WriteBytes("sub/Q.grf", PictureBytes(64, 95, 3046, solid(5)));
  WriteBytes("q.GRF", PictureBytes(64, 95, 3046, solid(6)));
  Card("sub/q.GRF", 310, 10);
  EXPECT_TRUE(Shows(310, 10, 64, 95, solid(5)));
}

// The folder's listing is kept between loads, but only while the folder is unchanged: a card
// put in under another case, or one taken away, is seen at the very next load, however soon
// after the last (many of these come within one tick of the clock that stamps the folder).
TEST_F(LoaderTest, ACardPutInOrTakenAwayBetweenLoadsIsSeenAtTheNextLoad) {
  auto solid = [](uint8_t colour) { return [colour](int, int) { return colour; }; };
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    for (const char* old : {"K.grf", "k.Grf"}) fs::remove(old);
    const uint8_t colour = static_cast<uint8_t>(1 + i % 15);
    WriteBytes(i % 2 == 0 ? "K.grf" : "k.Grf", PictureBytes(64, 95, 3046, solid(colour)));
    Card("k.GRF", 10, 10);
    ASSERT_TRUE(Shows(10, 10, 64, 95, solid(colour)));
  }
  // A folder left alone for a while, its listing kept and used again: a card put in is seen,
  // and one taken away is not.
  WriteBytes("M.grf", PictureBytes(64, 95, 3046, solid(3)));
  struct stat folder;
  ASSERT_EQ(stat(".", &folder), 0);
  ASSERT_TRUE(WaitUntil([&] { return time(nullptr) > folder.st_ctim.tv_sec + 3; }, std::chrono::seconds(10)));
  Card("m.GRF", 10, 10);
  Card("m.GRF", 10, 10);
  fs::remove("k.Grf");
  WriteBytes("K.GRF", PictureBytes(64, 95, 3046, solid(9)));
  Card("k.GRF", 10, 10);
  EXPECT_TRUE(Shows(10, 10, 64, 95, solid(9)));
  fs::remove("K.GRF");
  // Last: the run it ends takes the test's folders with it.
  EXPECT_EXIT(Card("k.GRF", 10, 10), testing::ExitedWithCode(2), "");  // file not found
}

TEST_F(LoaderTest, EveryLoadGivesItsBlockAndFileBack) {
  WriteBytes("f.GRF", PictureBytes(64, 95, 3046));
  WriteBytes("s1.GRF", PictureBytes(30, 29, 470));
  const int filesBefore = platform::OpenFileCount();
  for (int i = 0; i < 2000; ++i) {
    Card("f.GRF", 510, 10);
    ASSERT_EQ(platform::HeapInUse(), 0u) << "after card load " << i;
    Icon("s1.GRF", 100, 300);
    ASSERT_EQ(platform::HeapInUse(), 0u) << "after icon load " << i;
  }
  EXPECT_EQ(platform::OpenFileCount(), filesBefore);
}

TEST_F(LoaderTest, TakesExactlyTheByteCountFromTheHeap) {
  WriteBytes("g.GRF", PictureBytes(64, 95, 3046));
  WriteBytes("s1.GRF", PictureBytes(30, 29, 470));
  void* rest = GetMem(platform::HeapCapacity - 3046, platform::ErrorSite::PictureBlock);
  Card("g.GRF", 10, 65);  // exactly one card's bytes are free
  EXPECT_EQ(platform::HeapInUse(), platform::HeapCapacity - 3046);
  FreeMem(rest, platform::HeapCapacity - 3046);
  rest = GetMem(platform::HeapCapacity - 470, platform::ErrorSite::PictureBlock);
  Icon("s1.GRF", 100, 300);
  FreeMem(rest, platform::HeapCapacity - 470);
  EXPECT_EQ(platform::HeapInUse(), 0u);
}

// Failed loads end the run with the runtime error report and its number, with nothing of that
// picture drawn.
struct FailedLoad {
  const char* what;
  std::function<void()> prepare;
  bool icon;
  int error;
};

void PrintTo(const FailedLoad& c, std::ostream* out) { *out << c.what; }

std::string ThreeDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

class FailedLoadTest : public LoaderTest, public testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, EndsTheRunWithItsErrorAndDrawsNothing) {
  const FailedLoad& c = GetParam();
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the report, on standard output, where the test sees it
        alarm(10);                           // a load that waits for good fails, by signal
        c.prepare();
        c.icon ? Icon("x.GRF", 100, 300) : Card("x.GRF", 10, 10);
      },
      testing::ExitedWithCode(c.error),
      "^Runtime error " + ThreeDigits(c.error) + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n0 pixels drawn\n$")
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, FailedLoadTest,
    testing::Values(
        FailedLoad{"no such file", [] {}, false, 2},
        FailedLoad{"no such icon", [] {}, true, 2},
        FailedLoad{"a card one byte short", [] { WriteBytes("x.GRF", PictureBytes(64, 95, 3045)); }, false, 100},
        FailedLoad{"a short card holding a whole 64 x 50 picture",
                   [] { WriteBytes("x.GRF", PictureBytes(64, 50, 1606)); }, false, 100},
        FailedLoad{"an empty card", [] { WriteBytes("x.GRF", {}); }, false, 100},
        FailedLoad{"an icon one byte short", [] { WriteBytes("x.GRF", PictureBytes(30, 29, 469)); }, true, 100},
        FailedLoad{"a folder of that name", [] { fs::create_directory("x.GRF"); }, false, 5},
        FailedLoad{"a FIFO that no one writes", [] { mkfifo("x.GRF", 0644); }, false, 5},
        FailedLoad{"a FIFO found without regard to case", [] { mkfifo("X.grf", 0644); }, true, 5},
        FailedLoad{"a socket", [] { BindSocket("x.GRF"); }, false, 5},
        FailedLoad{"a device", [] { fs::create_symlink("/dev/zero", "x.GRF"); }, false, 5},
        FailedLoad{"a device that gives no bytes", [] { fs::create_symlink("/dev/null", "x.GRF"); }, true, 5},
        FailedLoad{"a heap without room for the block",
                   [] {
                     WriteBytes("x.GRF", PictureBytes(64, 95, 3046));
                     HeldBlock = GetMem(platform::HeapCapacity - 3045, platform::ErrorSite::PictureBlock);
                   },
                   false, 203},
        FailedLoad{"too many open files",
                   [] {
                     WriteBytes("x.GRF", PictureBytes(64, 95, 3046));
                     rlimit limit;
                     getrlimit(RLIMIT_NOFILE, &limit);
                     limit.rlim_cur = 64;  // the soft limit only: the machine's end lifts it again
                     setrlimit(RLIMIT_NOFILE, &limit);
                     while (open("/dev/null", O_RDONLY) >= 0) {
                     }
                   },
                   false, 4}),
    [](const testing::TestParamInfo<FailedLoad>& param) { return "Case" + std::to_string(param.index); });

TEST_F(LoaderTest, PathThroughAFileIsNotFound) {
  WriteBytes("sub", {1, 2, 3});
  EXPECT_EXIT(Card("sub/a.GRF", 10, 10), testing::ExitedWithCode(3), "^0 pixels drawn\n$");
}

TEST_F(LoaderTest, MissingFileEndsTheRunWithThePicturesBeforeItKept) {
  WriteBytes("a.GRF", PictureBytes(64, 95, 3046, [](int, int) { return uint8_t{9}; }));
  EXPECT_EXIT(
      {
        Card("a.GRF", 10, 10);
        Card("b.GRF", 110, 10);
        Card("a.GRF", 210, 10);
      },
      testing::ExitedWithCode(2), "^6080 pixels drawn\n$");
}

}  // namespace
