// The main of every test program: googletest's own, with the suite's rules. Outside CI a test
// that cannot run here (GTEST_SKIP) is skipped, saying why; under CI the skip becomes a
// failure with the same reason, since there nothing may go untested. And the program's
// printing inside the tests finds no print server but one a test starts itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "support/suite_rules.h"

bool UnderCi() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view value = ci;
  return !value.empty() && value != "0" && value != "false";
}

namespace {

class SkipsFailUnderCi : public testing::EmptyTestEventListener {
  // Called before the result printer's own end of the test (end events go in reverse order),
  // while the test is still the current one, so the failure is the test's.
  void OnTestEnd(const testing::TestInfo& test) override {
    const testing::TestResult& result = *test.result();
    if (!result.Skipped()) return;
    std::string reasons;
    for (int i = 0; i < result.total_part_count(); ++i)
      if (result.GetTestPartResult(i).skipped()) reasons += result.GetTestPartResult(i).message();
    ADD_FAILURE() << "cannot run under CI, where nothing is skipped: " << reasons;
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("CUPS_SERVER", NoPrintServer, 1);
  testing::InitGoogleTest(&argc, argv);
  if (UnderCi()) testing::UnitTest::GetInstance()->listeners().Append(new SkipsFailUnderCi);
  return RUN_ALL_TESTS();
}
