// A test program whose one test cannot run: what the suite does with it is in suite_rules_test.
#include <gtest/gtest.h>

TEST(Probe, NeedsWhatIsMissing) { GTEST_SKIP() << "the probe's tool is not installed"; }

TEST(Probe, Runs) { SUCCEED(); }
