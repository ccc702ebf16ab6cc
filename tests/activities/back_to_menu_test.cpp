// Leaving an activity for the menu: whatever font the activity drew in, the menu's entries come
// out in the 8 x 8 font again.
#include <gtest/gtest.h>

#include "activity_checks.h"
#include "test_pictures.h"

namespace {

struct Leaving {
  const char* name;
  const char* keys;      // from the first menu into the activity and out again
  const char* menuShot;  // the first menu pass after it
};

void PrintTo(const Leaving& c, std::ostream* out) { *out << c.name; }
std::string NameOf(const testing::TestParamInfo<Leaving>& leaving) { return leaving.param.name; }

class BackToTheMenu : public testing::TestWithParam<Leaving> {};

TEST_P(BackToTheMenu, EntriesComeOutInTheEightByEightFont) {
  const Leaving& c = GetParam();
  RunResult run = RunHeadless(c.keys, PictureFolder(std::string("menu-after-") + c.name));
  ASSERT_EQ(run.status, 0) << run.errors;
  PngImage menu = run.Shot(c.menuShot);
  ASSERT_TRUE(ShowsMenu(menu)) << c.menuShot;
  EXPECT_TRUE(MenuEntriesInEightByEight(menu));
}

// Esc, no menu choice, stays pending for the menu after the last lesson screen; the menu drops
// it and waits.
INSTANTIATE_TEST_SUITE_P(Activities, BackToTheMenu,
                         testing::Values(Leaving{"abc", "a q", "0003.png"},
                                         Leaving{"numbers", "n q", "0003.png"},
                                         Leaving{"shapes", "s 1 2 3 4 <Esc>", "0007.png"},
                                         Leaving{"colors", "c 1 2 3 4 <Esc>", "0007.png"},
                                         Leaving{"songs", "l <PgDn>", "0003.png"}),
                         NameOf);

}  // namespace
