// The order form's screens and answers through the headless program (printing to a file), and
// many visits in one process using no more memory or file handles than one.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cctype>
#include <filesystem>

#include "common/graphics.h"
#include "platform/platform.h"
#include "screens/screen_text.h"
#include "screens/screens.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/recording_machine.h"

namespace fs = std::filesystem;

namespace {

const std::vector<ConsoleRow> Question = {
    {9, "You have version 1.0"},
    {16, "please be sure that your printer is ready..."},
    {17, "This will simply send the form to \"PRN\"...."},
    {18, "Do you wish to Continue Y / N"},
};

std::vector<std::string> ConsoleLines(const RunResult& run) {
  std::vector<std::string> lines;
  for (const TraceEvent& e : run.Events("console ")) lines.push_back(e.what.substr(8));
  return lines;
}

TEST(OrderForm, ShowsTheVersionThenAsksInWhiteOnTheTextScreen) {
  fs::path folder = ScratchFolder("order");
  auto run = RunHeadless("p", folder, {"--printer", (folder / "form.txt").string()});
  ASSERT_EQ(run.status, 0) << run.output << run.TraceText();
  // The text screen as it waits for the answer: 0001 is the menu.
  EXPECT_EQ(ImageDifference(run.Shot("0002.png"), ConsoleTextScreen(Question, 15, 0)), "");

  // Line by line: 8 empty lines, the version, a second's pause, 6 empty lines, three texts.
  std::vector<std::string> expected(8, "\"\"");
  expected.push_back("\"You have version 1.0\"");
  expected.insert(expected.end(), 7, "\"\"");
  for (const char* text : {"\"please be sure that your printer is ready...\"",
                           "\"This will simply send the form to \"PRN\"....\"",
                           "\"Do you wish to Continue Y / N\""}) {
    expected.push_back(text);
    expected.push_back("\"\"");
  }
  EXPECT_EQ(ConsoleLines(run), expected);
  auto console = run.Events("console ");
  ASSERT_EQ(console.size(), expected.size());
  EXPECT_EQ(console[10].time, console[0].time + 1000);  // the pause follows the version line
  EXPECT_EQ(console[9].time, console[0].time);
  // The printer is open while the question waits, but a file printer makes nothing before Y.
  EXPECT_FALSE(fs::exists(folder / "form.txt"));
  auto resources = RunHeadless("p", folder, {"--printer", (folder / "form.txt").string()},
                               {"ABC_CORNER_TRACE_RESOURCES=1"}).Events("resources");
  ASSERT_FALSE(resources.empty());
  EXPECT_TRUE(resources.back().what.ends_with("printer open")) << resources.back().what;
}

struct Answer {
  const char* keys;
  bool prints;
};

void PrintTo(const Answer& a, std::ostream* out) { *out << a.keys; }

class OrderFormAnswer : public testing::TestWithParam<Answer> {};

TEST_P(OrderFormAnswer, PrintsOnlyOnYes) {
  fs::path folder = ScratchFolder("answer");
  fs::path form = folder / "form.txt";
  auto run = RunHeadless(GetParam().keys, folder, {"--printer", form.string()});
  ASSERT_EQ(run.status, 0) << run.output << run.TraceText();
  EXPECT_EQ(ReadAll(form).size(), GetParam().prints ? 2634u : 0u);
  // Back in graphics with the menu drawn afresh on page 0, waiting for its next key.
  auto waits = run.Events("wait");
  ASSERT_EQ(waits.size(), 3u) << run.TraceText();
  EXPECT_EQ(ImageDifference(run.Shot("0003.png"), run.Shot("0001.png")), "");
  auto modes = run.Events("mode");
  EXPECT_EQ(modes.back().what, "mode graphics");
}

INSTANTIATE_TEST_SUITE_P(Keys, OrderFormAnswer,
                         testing::Values(Answer{"p y", true}, Answer{"p Y", true},
                                         Answer{"p n", false}, Answer{"p N", false},
                                         Answer{"p <Enter>", false}, Answer{"p <Esc>", false},
                                         Answer{"p <Space>", false}, Answer{"p <PgDn>", false}),
                         [](const testing::TestParamInfo<Answer>& param) {
                           std::string name;
                           for (char c : std::string(param.param.keys))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST(OrderForm, AnExtendedKeyAnswersNoAndLeavesItsScanCodeForTheMenu) {
  // Down arrow is 0 and then 80, "P": the 0 answers no and the menu opens the form again.
  fs::path folder = ScratchFolder("extended");
  auto run = RunHeadless("p <Down>", folder, {"--printer", (folder / "form.txt").string()});
  ASSERT_EQ(run.status, 0) << run.TraceText();
  int versions = 0;
  for (const std::string& line : ConsoleLines(run)) versions += line == "\"You have version 1.0\"";
  EXPECT_EQ(versions, 2);
  EXPECT_EQ(ReadAll(folder / "form.txt").size(), 0u);
  EXPECT_EQ(ImageDifference(run.Shot("last.png"), ConsoleTextScreen(Question, 15, 0)), "");
}

TEST(OrderForm, KeysTypedDuringThePauseAnswerAndThenReachTheMenu) {
  // y and i typed during the second's pause: y answers at once, i opens the information screen.
  fs::path folder = ScratchFolder("typeahead");
  auto run = RunHeadless("p +500 y +100 i", folder, {"--printer", (folder / "form.txt").string()});
  ASSERT_EQ(run.status, 0) << run.TraceText();
  EXPECT_EQ(ReadAll(folder / "form.txt").size(), 2634u);
  // Waits: the menu, then the information screen; the question never waited for its answer.
  auto waits = run.Events("wait");
  ASSERT_EQ(waits.size(), 2u) << run.TraceText();
  PngImage info = run.Shot("0002.png");
  EXPECT_EQ(ColorIndex(info.At(0, 0)), 1);
  int yellow = 0;
  for (int x = 0; x < 640; ++x) yellow += ColorIndex(info.At(x, 302)) == 14;  // "(Press any key)"
  EXPECT_GT(yellow, 0);
}

TEST(OrderForm, AnyNumberOfVisitsUsesNoMoreMemoryOrFilesThanOne) {
  fs::path folder = ScratchFolder("visits");
  RecordingMachine& machine = StartRecordingMachine();
  platform::SetPrinterDestination((folder / "form.txt").string());
  StartGraphics();
  auto visit = [&](char answer) {
    machine.typed.push_back({static_cast<uint8_t>(answer), 0});
    OrderForm();
    EXPECT_EQ(AnswerKey, answer);
  };
  visit('y');
  const std::string printed = ReadAll(folder / "form.txt");
  visit('n');
  // A few visits more before measuring, for the allocator's own caches to settle (which
  // depend on what else the test program links); a visit that keeps memory still grows the
  // heap two hundred times over below.
  for (int i = 0; i < 6; ++i) {
    visit(i % 2 == 0 ? 'y' : 'n');
    machine.console.clear();
    machine.modes.clear();
  }
  machine.console.clear();
  machine.modes.clear();
  machine.console.shrink_to_fit();
  machine.modes.shrink_to_fit();
  const int descriptors = platform::OpenFileCount();
  const std::size_t heap = mallinfo2().uordblks;
  for (int i = 0; i < 200; ++i) {
    visit(i % 2 == 0 ? 'y' : 'n');
    machine.console.clear();
    machine.modes.clear();
  }
  machine.console.shrink_to_fit();
  machine.modes.shrink_to_fit();
  EXPECT_EQ(platform::OpenFileCount(), descriptors);
  EXPECT_EQ(mallinfo2().uordblks, heap);
  EXPECT_FALSE(platform::PrinterIsOpen());
  // The last visit answered no: the file keeps what the visit before it printed.
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(ReadAll(folder / "form.txt"), printed);
}

}  // namespace
