// Printing rationed for a child: within the print delay of the last form, and with no printer
// at all, a Y prints nothing and goes back to the menu as N does. The printer is a FIFO that
// the test holds open and reads to its end once the run is over, counting the forms.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// A FIFO printer whose reader is open before the run, so that each visit's open finds it.
class CountingPrinter {
 public:
  explicit CountingPrinter(const std::string& name) : path_(ScratchFolder(name) / "prn") {
    if (mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
    reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0) throw std::runtime_error("cannot open the FIFO");
  }
  ~CountingPrinter() { close(reader_); }

  std::string Path() const { return path_.string(); }

  // The forms the pipe was given (the run has ended: nothing more comes).
  int Forms() {
    std::string bytes;
    char block[4096];
    for (ssize_t n; (n = read(reader_, block, sizeof block)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;  // EAGAIN: read to the end
      bytes.append(block, static_cast<std::size_t>(n));
    }
    int forms = 0;
    for (auto at = bytes.find("Thank You..."); at != std::string::npos; at = bytes.find("Thank You...", at + 1)) ++forms;
    EXPECT_EQ(bytes.size(), 2634u * static_cast<std::size_t>(forms)) << "whole forms only";
    return forms;
  }

 private:
  fs::path path_;
  int reader_ = -1;
};

struct Case {
  const char* what;
  std::string keys;
  std::vector<std::string> args, env;
  int forms;
};

TEST(PrintRationing, AYesWithinTheDelayOfTheLastFormPrintsNothing) {
  const Case cases[] = {
      {"no delay: every Y prints", "p y p y p y q", {}, {}, 3},
      {"a delay given", "p y p y q", {"--print-delay", "30"}, {}, 1},
      {"the delay passed", "p y +31000 p y q", {"--print-delay=30"}, {}, 2},
      {"not yet passed", "p y +25000 p y q", {"--print-delay=30"}, {}, 1},
      {"from the environment", "p y p y q", {}, {"ABC_CORNER_PRINT_DELAY=30"}, 1},
      {"the lock's ten minutes", "p y +500000 p y q", {"--child-lock"}, {}, 1},
      {"after the lock's ten minutes", "p y +600000 p y q", {"--child-lock"}, {}, 2},
      {"the lock with no delay", "p y p y q", {"--child-lock", "--print-delay", "0"}, {}, 2},
      {"an N is no form", "p n p y q", {"--print-delay", "30"}, {}, 1},
      {"no printing", "p y p y q", {"--no-print"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingPrinter printer("counting");
    std::vector<std::string> args = {"--printer", printer.Path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult run = RunHeadless(c.keys, PicturesFolder(), args, c.env);
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().what, "stop");
    EXPECT_EQ(printer.Forms(), c.forms);
  }
}

// ABC_CORNER_PRINTER=none wins over the settings file's printer.
TEST(PrintRationing, NoPrinterFromTheEnvironment) {
  CountingPrinter printer("counting-env");
  const fs::path config = ScratchFolder("config");
  fs::create_directories(config / "abc-corner");
  std::ofstream(config / "abc-corner" / "abc-corner.conf") << "printer = " << printer.Path() << "\n";
  const std::string home = "XDG_CONFIG_HOME=" + config.string();
  // (The test support names a printer of its own in the environment unless told not to.)
  EXPECT_EQ(RunHeadless("p y q", PicturesFolder(), {}, {home, "ABC_CORNER_PRINTER"}).status, 0);
  EXPECT_EQ(printer.Forms(), 1) << "the file's printer";
  EXPECT_EQ(RunHeadless("p y q", PicturesFolder(), {}, {home, "ABC_CORNER_PRINTER=none"}).status, 0);
  EXPECT_EQ(printer.Forms(), 0);
}

// A Y that prints nothing is, to the child, an N: the same screens, sounds and times.
TEST(PrintRationing, AYesThatPrintsNothingGoesBackAsNDoes) {
  const fs::path folder = ScratchFolder("as-n");
  const std::string file = (folder / "form.txt").string();
  RunResult rationed = RunHeadless("p y p y q", PicturesFolder(), {"--printer", file, "--print-delay", "60"});
  RunResult answered = RunHeadless("p y p n q", PicturesFolder(), {"--printer", file});
  std::string asN = answered.TraceText();
  ASSERT_NE(asN.rfind("key 110"), std::string::npos) << asN;
  asN.replace(asN.rfind("key 110"), 7, "key 121");
  EXPECT_EQ(rationed.TraceText(), asN);
  RunResult none = RunHeadless("p y q", PicturesFolder(), {"--no-print"});
  RunResult no = RunHeadless("p n q", PicturesFolder(), {"--no-print"});
  ASSERT_FALSE(none.trace.empty());
  EXPECT_EQ(none.Events("wait").size(), no.Events("wait").size());
  EXPECT_EQ(none.trace.back().time, no.trace.back().time);
  EXPECT_EQ(none.output, no.output);
  EXPECT_EQ(none.Shot("last.png").pixels, no.Shot("last.png").pixels);
}

}  // namespace
