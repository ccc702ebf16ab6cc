// The printer as a FIFO that the test reads, or leaves unread: a pipe that stays full is a
// printer that is not ready once its time is up, a reader that goes away is a write fault with
// its report, and a write that had to wait goes on when the reader takes bytes again.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/printer.h"
#include "printing/form_check.h"
#include "printing/run_report.h"
#include "support/harness.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A FIFO held open for reading by the test and filled to the brim, so that the program's
// first write to it has to wait.
class FullPipe {
 public:
  explicit FullPipe(const fs::path& path) {
    if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0 || writer < 0) throw std::runtime_error("cannot open the FIFO");
    char filler[512];
    std::memset(filler, 'f', sizeof filler);
    for (std::size_t size = sizeof filler; size > 0; size /= 2) {
      ssize_t n;
      while ((n = write(writer, filler, size)) > 0) filled_ += static_cast<std::size_t>(n);
    }
    close(writer);
  }
  ~FullPipe() { CloseReader(); }

  void CloseReader() {
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
  }

  // What the pipe holds and is still given, until every writer has closed it; at most 10 s.
  std::string ReadToTheEnd() {
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{reader_, POLLIN, 0};
      if (poll(&ready, 1, 100) < 0) break;
      char block[4096];
      ssize_t n = read(reader_, block, sizeof block);
      if (n == 0) break;  // no writer left
      if (n > 0) bytes.append(block, static_cast<std::size_t>(n));
    }
    return bytes;
  }

  std::size_t Filled() const { return filled_; }

 private:
  int reader_ = -1;
  std::size_t filled_ = 0;
};

// Waits, at most 10 s, until the trace shows the program back in graphics after the printer
// question: the next thing it does is write the form.
bool AwaitPrinting(const fs::path& trace) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    bool asked = false;
    for (const TraceEvent& e : ReadTrace(trace)) {
      if (e.what == "console \"Do you wish to Continue Y / N\"") asked = true;
      if (asked && e.what == "mode graphics") return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// The program printing "p y" onto fifo in the background; the trace goes to trace.
std::future<RunResult> PrintInTheBackground(const fs::path& folder, const fs::path& fifo, const fs::path& trace) {
  return std::async(std::launch::async, [=] {
    return RunCommand({ABC_CORNER_EXE, "--headless", "--keys", "p y", "--trace", trace.string(), "--printer",
                       fifo.string()},
                      folder, {"ABC_CORNER_PRINTER_TIMEOUT_MS=10000"});
  });
}

TEST(PrinterPipe, APipeThatStaysFullIsNotReadyOnceItsTimeIsUp) {
  fs::path folder = ScratchFolder("full-pipe");
  FullPipe pipe(folder / "fifo");
  const auto started = std::chrono::steady_clock::now();
  RunResult run = RunHeadless("p y", folder, {"--printer", (folder / "fifo").string()},
                        {"ABC_CORNER_PRINTER_TIMEOUT_MS=300"});
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(EndedWithReport(run, 152));
  // It failed at the first write, with graphics on again, and the run ended as runs do.
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().what, "exit 152");
  EXPECT_EQ(run.Events("mode").back().what, "mode graphics");
  EXPECT_LT(took, 20s) << "the time of the setting, not the default 30 s";
  // Answered no, nothing is written: the full pipe does not matter.
  run = RunHeadless("p n", folder, {"--printer", (folder / "fifo").string()}, {"ABC_CORNER_PRINTER_TIMEOUT_MS=300"});
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(PrinterPipe, AReaderThatGoesAwayIsAWriteFaultWithItsReport) {
  fs::path folder = ScratchFolder("gone-pipe");
  FullPipe pipe(folder / "fifo");
  auto running = PrintInTheBackground(folder, folder / "fifo", folder / "trace.txt");
  ASSERT_TRUE(AwaitPrinting(folder / "trace.txt"));
  pipe.CloseReader();
  RunResult run = running.get();
  EXPECT_TRUE(EndedWithReport(run, 160));
  std::vector<TraceEvent> trace = ReadTrace(folder / "trace.txt");
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back().what, "exit 160");
}

TEST(PrinterPipe, AWriteThatWaitedGoesOnWhenTheReaderTakesBytes) {
  fs::path folder = ScratchFolder("slow-pipe");
  FullPipe pipe(folder / "fifo");
  auto running = PrintInTheBackground(folder, folder / "fifo", folder / "trace.txt");
  ASSERT_TRUE(AwaitPrinting(folder / "trace.txt"));
  std::string bytes = pipe.ReadToTheEnd();
  RunResult run = running.get();
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  ASSERT_GE(bytes.size(), pipe.Filled());
  EXPECT_EQ(bytes.substr(0, pipe.Filled()), std::string(pipe.Filled(), 'f'));
  EXPECT_EQ(FormProblems(bytes.substr(pipe.Filled())), "");
  EXPECT_TRUE(fs::is_fifo(folder / "fifo")) << "written in place, never replaced by a file";
}

TEST(PrinterPipe, AFifoThatFindsItsReaderAfterTheOpenIsPrintedOn) {
  // As a printer switched on while the question is asked: no reader at the open, one by the
  // first write.
  fs::path fifo = ScratchFolder("late-reader") / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  platform::SetPrinterDestination(fifo.string());
  PrinterOpen(platform::ErrorSite::FormOpen);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  PrinterWrite("a line", platform::ErrorSite::FormLine);
  PrinterWriteLn(platform::ErrorSite::FormLineEnd);
  PrinterClose(platform::ErrorSite::FormPrinted);
  char bytes[64] = {};
  EXPECT_EQ(read(reader, bytes, sizeof bytes), 8);
  EXPECT_STREQ(bytes, "a line\r\n");
  close(reader);
}

}  // namespace
