// shown-shot, run as the README's screenshots run it: a shot of the page becomes what a 4:3
// screen shows, and what is not a shot of the page is refused.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "png_file.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ShownShot = SHOWN_SHOT_EXE;

// The rows and columns of a picture holding colour, as a box: its width and height.
struct Extent {
  int width = 0, height = 0;
};

Extent ExtentOf(const picture_kit::ColourImage& picture, uint32_t argb) {
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) == argb) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? Extent{} : Extent{right - left + 1, bottom - top + 1};
}

TEST(ShownShot, APageSquareShowsSquareAtFourToThree) {
  const fs::path folder = ScratchFolder("shown-shot");
  // 100 pixels wide and 73 rows tall is square on a 4:3 screen (73 x 480 / 350 = 100.1).
  picture_kit::IndexedImage page(640, 350, 1);
  for (int y = 100; y < 173; ++y)
    for (int x = 200; x < 300; ++x) page.Set(x, y, 14);
  picture_kit::WritePng((folder / "shot.png").string(), page);

  for (int zoom : {1, 2, 3}) {
    const fs::path out = folder / ("shown-" + std::to_string(zoom) + ".png");
    RunResult run = RunCommand({ShownShot, (folder / "shot.png").string(), out.string(), std::to_string(zoom)}, folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const picture_kit::ColourImage shown = picture_kit::ReadPng(out.string());
    EXPECT_EQ(shown.width, 640 * zoom);
    EXPECT_NEAR(shown.height, 480 * zoom, 1) << "zoom " << zoom;
    const Extent square = ExtentOf(shown, 0xFFFFFF55);  // yellow
    EXPECT_EQ(square.width, 100 * zoom);
    EXPECT_NEAR(square.height, 100 * zoom, 2) << "zoom " << zoom;
  }
}

TEST(ShownShot, RefusesWhatIsNotAShotOfThePage) {
  const fs::path folder = ScratchFolder("shown-shot-refused");
  const fs::path out = folder / "out.png";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  picture_kit::IndexedImage page(640, 350, 1);
  picture_kit::WritePng((folder / "page.png").string(), page);
  // A photo: its colours are not the 16.
  png_image photo{};
  photo.version = PNG_IMAGE_VERSION;
  photo.width = 4;
  photo.height = 4;
  photo.format = PNG_FORMAT_RGB;
  const std::vector<uint8_t> photoPixels(4 * 4 * 3, 0x37);
  ASSERT_TRUE(png_image_write_to_file(&photo, (folder / "photo.png").c_str(), 0, photoPixels.data(), 0, nullptr));
  std::ofstream(folder / "text.png") << "not a PNG at all";
  const Case cases[] = {
      {"a photo", {(folder / "photo.png").string(), out.string()}, 1},
      {"a file that is not a PNG", {(folder / "text.png").string(), out.string()}, 1},
      {"a missing file", {(folder / "missing.png").string(), out.string()}, 1},
      {"a zoom of 0", {(folder / "page.png").string(), out.string(), "0"}, 2},
      {"one argument", {(folder / "page.png").string()}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {ShownShot};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    RunResult run = RunCommand(argv, folder);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_NE(run.errors, "") << c.what;
    EXPECT_FALSE(fs::exists(out)) << c.what;
  }
}

}  // namespace
