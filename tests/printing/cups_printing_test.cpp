// The order form printed through libcups to a real scheduler of the test's own: the job's
// document in the spool is the form, byte for byte; queues that cannot print give 152.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "common/graphics.h"
#include "platform/platform.h"
#include "printing/form_check.h"
#include "printing/private_scheduler.h"
#include "screens/screens.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/recording_machine.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Lpadmin = "/usr/sbin/lpadmin";

class CupsPrinting : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(scheduler.Start(error)) << error;
  }

  void Admin(const std::vector<std::string>& argv) {
    RunResult done = scheduler.Tool(argv);
    ASSERT_EQ(done.status, 0) << argv[0] << ": " << done.output << done.errors;
  }
  void AddQueue(const std::string& name) {
    Admin({Lpadmin, "-p", name, "-v", "file:///dev/null", "-m", "raw", "-E"});
  }
  RunResult PrintForm(const std::string& keys, const std::vector<std::string>& args = {}) {
    return RunHeadless(keys, ScratchFolder("cups"), args, scheduler.Environment());
  }
  std::string Jobs(const std::string& queue) {
    return scheduler.Tool({"/usr/bin/lpstat", "-W", "all", "-o", queue}).output;
  }

  PrivateScheduler scheduler;
};

TEST_F(CupsPrinting, TheDefaultQueueGetsTheFormAsOneJob) {
  AddQueue("Office");
  Admin({Lpadmin, "-d", "Office"});
  auto run = PrintForm("p y");  // no setting: the default queue of the system's CUPS
  ASSERT_EQ(run.status, 0) << run.output << run.TraceText() << scheduler.ErrorLog();
  EXPECT_EQ(FormProblems(ReadAll(scheduler.SpoolFile(1))), "");
  EXPECT_NE(Jobs("Office").find("Office-1"), std::string::npos) << Jobs("Office");
  EXPECT_FALSE(fs::exists(scheduler.SpoolFile(2)));
  // An empty setting is no setting.
  run = PrintForm("p y", {"--printer", ""});
  ASSERT_EQ(run.status, 0) << run.output << run.TraceText();
  EXPECT_EQ(FormProblems(ReadAll(scheduler.SpoolFile(2))), "");
  EXPECT_NE(Jobs("Office").find("Office-2"), std::string::npos) << Jobs("Office");
}

TEST_F(CupsPrinting, ANamedQueueGetsTheFormInsteadOfTheDefault) {
  AddQueue("Office");
  AddQueue("Kitchen");
  Admin({Lpadmin, "-d", "Office"});
  auto run = PrintForm("p y p Y", {"--printer", "cups:Kitchen"});
  ASSERT_EQ(run.status, 0) << run.output << scheduler.ErrorLog();
  EXPECT_EQ(FormProblems(ReadAll(scheduler.SpoolFile(1))), "");
  EXPECT_EQ(FormProblems(ReadAll(scheduler.SpoolFile(2))), "");
  std::string kitchen = Jobs("Kitchen");
  EXPECT_NE(kitchen.find("Kitchen-1"), std::string::npos) << kitchen;
  EXPECT_NE(kitchen.find("Kitchen-2"), std::string::npos) << kitchen;
  EXPECT_EQ(Jobs("Office").find("Office-"), std::string::npos);
}

TEST_F(CupsPrinting, AnsweringNoContactsNoQueue) {
  AddQueue("Office");
  Admin({Lpadmin, "-d", "Office"});
  auto run = PrintForm("p n p <Esc>");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(scheduler.SpoolFile(1)));
  EXPECT_EQ(Jobs("Office").find("Office-"), std::string::npos);
}

struct NotReady {
  const char* name;
  std::vector<std::vector<std::string>> setup;  // after the queue Office has been added
  const char* destination;                       // nullptr: the default queue
};

void PrintTo(const NotReady& n, std::ostream* out) { *out << n.name; }

class CupsNotReady : public CupsPrinting, public testing::WithParamInterface<NotReady> {};

TEST_P(CupsNotReady, EndsTheRunWith152WhenTheFormIsPrinted) {
  AddQueue("Office");
  for (const auto& command : GetParam().setup) Admin(command);
  std::vector<std::string> args;
  if (GetParam().destination != nullptr) args = {"--printer", GetParam().destination};
  auto run = PrintForm("p y", args);
  EXPECT_EQ(run.status, 152) << run.output << run.TraceText();
  EXPECT_TRUE(std::regex_search(run.output, std::regex("Runtime error 152 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << run.output;
  EXPECT_FALSE(fs::exists(scheduler.SpoolFile(1)));
  // The same queue answered no: nothing is sent and the menu comes back.
  run = PrintForm("p n", args);
  EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Queues, CupsNotReady,
    testing::Values(
        NotReady{"Stopped", {{Lpadmin, "-d", "Office"}, {"/usr/sbin/cupsdisable", "Office"}}, nullptr},
        NotReady{"Rejecting", {{Lpadmin, "-d", "Office"}, {"/usr/sbin/cupsreject", "Office"}}, nullptr},
        NotReady{"StoppedByName", {{"/usr/sbin/cupsdisable", "Office"}}, "cups:Office"},
        NotReady{"NoDefaultQueue", {}, nullptr},
        NotReady{"NoSuchQueue", {{Lpadmin, "-d", "Office"}}, "cups:Attic"}),
    [](const testing::TestParamInfo<NotReady>& param) { return std::string(param.param.name); });

// A scheduler that takes requests of at most 1200 bytes: the job is created, and its document
// (the form is 2634 bytes) is refused part of the way through.
class CupsRequestLimit : public CupsPrinting {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(scheduler.Start(error, "LimitRequestBody 1200")) << error;
  }
};

TEST_F(CupsRequestLimit, AJobThatFailsPartWayIsCancelledBeforeTheRunEnds) {
  AddQueue("Office");
  Admin({Lpadmin, "-d", "Office"});
  auto run = PrintForm("p y");
  EXPECT_EQ(run.status, 160) << run.output << run.errors << run.TraceText();
  EXPECT_TRUE(std::regex_search(run.output, std::regex("Runtime error 160 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << run.output;
  EXPECT_EQ(run.errors, "");
  // The job was created, and was ended rather than left waiting for the rest of its document.
  auto jobs = [&](const char* which) {
    return scheduler.Tool({"/usr/bin/lpstat", "-W", which, "-o", "Office"}).output;
  };
  EXPECT_NE(jobs("completed").find("Office-1"), std::string::npos) << jobs("all");
  EXPECT_EQ(jobs("not-completed"), "") << scheduler.ErrorLog();
}

TEST_F(CupsPrinting, ManyPrintedVisitsUseNoMoreMemoryOrFilesThanOne) {
  AddQueue("Office");
  Admin({Lpadmin, "-d", "Office"});
  for (const std::string& setting : scheduler.Environment()) {
    auto equals = setting.find('=');
    if (equals == std::string::npos)
      unsetenv(setting.c_str());
    else
      setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
  }
  platform::SetPrinterDestination("cups");
  RecordingMachine& machine = StartRecordingMachine();
  StartGraphics();
  auto visit = [&](char answer) {
    machine.typed.push_back({static_cast<uint8_t>(answer), 0});
    OrderForm();
    machine.console.clear();
    machine.modes.clear();
  };
  // libcups fills caches of its own during its first few dozen jobs (here they can take until
  // about the sixtieth, once, about 6 KB more), and how much of them it uses depends a little on the scheduler's timing. So
  // after those, 200 more visits (100 printed) may grow the heap by a few hundred bytes, but
  // not by the smallest amount a visit could keep (4 KB here is 40 bytes a visit), and must
  // not keep a single descriptor.
  for (int i = 0; i < 160; ++i) visit(i % 2 == 0 ? 'y' : 'n');
  machine.console.shrink_to_fit();
  machine.modes.shrink_to_fit();
  const int descriptors = platform::OpenFileCount();
  const std::size_t heap = mallinfo2().uordblks;
  for (int i = 0; i < 200; ++i) visit(i % 2 == 0 ? 'y' : 'n');
  machine.console.shrink_to_fit();
  machine.modes.shrink_to_fit();
  EXPECT_EQ(platform::OpenFileCount(), descriptors);
  EXPECT_LE(mallinfo2().uordblks, heap + 4096);
  EXPECT_EQ(FormProblems(ReadAll(scheduler.SpoolFile(180))), "");
  EXPECT_FALSE(fs::exists(scheduler.SpoolFile(181)));
}

}  // namespace
