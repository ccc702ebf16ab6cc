// The order form printed through libcups to a real scheduler of the test's own: the job's
// document in the spool is the form, byte for byte; queues that cannot print give 152.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/graphics.h"
#include "platform/platform.h"
#include "platform/services/printer_cups.h"
#include "printing/form_check.h"
#include "printing/halting_relay.h"
#include "printing/private_scheduler.h"
#include "printing/run_report.h"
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
  EXPECT_TRUE(EndedWithReport(run, 152));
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
  EXPECT_TRUE(EndedWithReport(run, 160));
  EXPECT_EQ(run.errors, "");
  // The job was created, and was ended rather than left waiting for the rest of its document.
  auto jobs = [&](const char* which) {
    return scheduler.Tool({"/usr/bin/lpstat", "-W", which, "-o", "Office"}).output;
  };
  EXPECT_NE(jobs("completed").find("Office-1"), std::string::npos) << jobs("all");
  EXPECT_EQ(jobs("not-completed"), "") << scheduler.ErrorLog();
}

// A scheduler whose every answer halts half way, for longer than libcups's own wait for the
// rest of an answer would be, while the printer's time limit allows it or not.
struct HaltedAnswers {
  const char* name;
  int haltMs;
  const char* limitMs;
  int status;  // 0: the form was printed
};

void PrintTo(const HaltedAnswers& h, std::ostream* out) { *out << h.name; }

class CupsHaltedAnswers : public CupsPrinting, public testing::WithParamInterface<HaltedAnswers> {};

TEST_P(CupsHaltedAnswers, PrintWhileTheTimeLimitLasts) {
  AddQueue("Office");
  Admin({Lpadmin, "-d", "Office"});
  const fs::path folder = ScratchFolder("cups-halted");
  HaltingRelay relay(folder / "relay.sock", scheduler.SocketPath(), GetParam().haltMs);
  std::vector<std::string> environment = {"CUPS_SERVER=" + (folder / "relay.sock").string(),
                                          std::string("ABC_CORNER_PRINTER_TIMEOUT_MS=") + GetParam().limitMs};
  for (const std::string& setting : scheduler.Environment())
    if (!setting.starts_with("CUPS_SERVER=")) environment.push_back(setting);
  auto run = RunHeadless("p y", folder, {}, environment);
  if (GetParam().status == 0) {
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(FormProblems(ReadAll(scheduler.SpoolFile(1))), "");
  } else {
    EXPECT_TRUE(EndedWithReport(run, GetParam().status));
    EXPECT_FALSE(fs::exists(scheduler.SpoolFile(1)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Halts, CupsHaltedAnswers,
    testing::Values(HaltedAnswers{"WithinTheLimit", 400, "5000", 0},
                    HaltedAnswers{"PastTheLimit", 1500, "500", 152}),
    [](const testing::TestParamInfo<HaltedAnswers>& param) { return std::string(param.param.name); });

// Environment settings ("NAME=value", or "NAME" to unset it) of this process itself while it
// lasts, for the program's printing inside the test; libcups is made to read them again both
// ways, since it keeps the server it found first for the rest of the process.
class SettingsOfThisProcess {
 public:
  explicit SettingsOfThisProcess(const std::vector<std::string>& settings) {
    for (const std::string& setting : settings) {
      const auto equals = setting.find('=');
      const std::string name = setting.substr(0, equals);
      const char* before = std::getenv(name.c_str());
      saved_.push_back({name, before != nullptr ? std::optional<std::string>(before) : std::nullopt});
      Set(name, equals == std::string::npos ? std::nullopt : std::optional<std::string>(setting.substr(equals + 1)));
    }
    cupsSetServer(nullptr);
  }
  ~SettingsOfThisProcess() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Set(it->first, it->second);
    cupsSetServer(nullptr);
  }
  SettingsOfThisProcess(const SettingsOfThisProcess&) = delete;
  SettingsOfThisProcess& operator=(const SettingsOfThisProcess&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The process's open descriptors, a line each with what each leads to (the listing's own
// among them).
std::string OpenFiles() {
  std::string list;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    list += entry.path().filename().string() + " -> " + fs::read_symlink(entry.path(), error).string() + "\n";
  }
  return list;
}

// A visit whose printing fails ends the whole process with the program's runtime error report,
// past the test's own checks: say so, with the end of the scheduler's log.
const PrivateScheduler* SchedulerOfTheVisits = nullptr;

void ReportAnEndDuringTheVisits() {
  if (SchedulerOfTheVisits == nullptr) return;
  std::string log = SchedulerOfTheVisits->ErrorLog();
  if (log.size() > 6000) log.erase(0, log.size() - 6000);
  std::fprintf(stderr, "\nThe program ended the run during the visits. The scheduler's log ends:\n%s\n", log.c_str());
}

TEST_F(CupsPrinting, ManyPrintedVisitsUseNoMoreMemoryOrFilesThanOne) {
  AddQueue("Office");
  Admin({Lpadmin, "-d", "Office"});
  SettingsOfThisProcess settings(scheduler.Environment());
  platform::SetSystemPrinting(platform::CupsPrinting);
  RecordingMachine& machine = StartRecordingMachine();
  platform::SetPrinterDestination("cups");
  StartGraphics();
  auto visit = [&](char answer) {
    machine.typed.push_back({static_cast<uint8_t>(answer), 0});
    OrderForm();
    machine.console.clear();
    machine.modes.clear();
  };
  // libcups fills caches of its own during its first jobs, and how far they grow depends on
  // the scheduler's timing: on one machine they settled by the sixtieth visit, on another they
  // were still growing after the 160th. A visit that keeps memory keeps it every time, while a
  // cache stops. So the heap is measured over rounds of 200 visits (100 printed) until a round
  // grows it by less than the smallest amount a visit could keep (4 KB here is 20 bytes a
  // visit); a leak fails every round. No round may keep a single descriptor.
  constexpr int WarmUpVisits = 60, RoundVisits = 200, MostRounds = 6;
  int visits = 0;
  auto visits_in_turn = [&](int count) {
    for (int i = 0; i < count; ++i, ++visits) visit(visits % 2 == 0 ? 'y' : 'n');
    machine.console.shrink_to_fit();
    machine.modes.shrink_to_fit();
  };
  SchedulerOfTheVisits = &scheduler;
  static const bool reportsAnEnd = std::atexit(ReportAnEndDuringTheVisits) == 0;
  EXPECT_TRUE(reportsAnEnd);
  visits_in_turn(WarmUpVisits);
  std::string growth;
  bool settled = false;
  for (int round = 1; round <= MostRounds && !settled; ++round) {
    const int descriptors = platform::OpenFileCount();
    const std::string files = OpenFiles();
    const std::size_t heap = mallinfo2().uordblks;
    visits_in_turn(RoundVisits);
    EXPECT_EQ(platform::OpenFileCount(), descriptors)
        << "round " << round << "; open before it:\n" << files << "open after it:\n" << OpenFiles();
    const std::size_t now = mallinfo2().uordblks;
    growth += " " + std::to_string(static_cast<long long>(now) - static_cast<long long>(heap));
    settled = now <= heap + 4096;
  }
  EXPECT_TRUE(settled) << "bytes the heap grew by in each round of " << RoundVisits << " visits:" << growth;
  SchedulerOfTheVisits = nullptr;
  const int printed = (visits + 1) / 2;
  EXPECT_EQ(FormProblems(ReadAll(scheduler.SpoolFile(printed))), "");
  EXPECT_FALSE(fs::exists(scheduler.SpoolFile(printed + 1)));
}

}  // namespace
