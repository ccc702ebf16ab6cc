// The shapes lesson, driven through the headless program.
#include <gtest/gtest.h>

#include <climits>

#include "activity_checks.h"
#include "test_pictures.h"

namespace {

struct Point {
  int x, y, color;
};

struct ShapeScreen {
  const char* shot;
  std::vector<Point> points;
  bool labelHasLeadingSpace;
};

// Blue 1 (background and the oval's fill), green 2, cyan 3, red 4, yellow 14 (outlines).
const ShapeScreen ShapeScreens[] = {
    {"0002.png",  // oval: centre (100, 174), radii 60, filled blue, yellow outline
     {{40, 174, 14}, {160, 174, 14}, {100, 114, 14}, {100, 234, 14}, {100, 174, 1}, {39, 174, 1}, {100, 112, 1}},
     false},
    {"0003.png",  // rectangle: bar (50, 174)-(230, 254), no outline
     {{50, 174, 2}, {230, 254, 2}, {140, 214, 2}, {49, 214, 1}, {231, 214, 1}, {140, 173, 1}, {140, 255, 1}},
     true},
    {"0004.png",  // triangle (30, 170), (170, 170), (190, 270), cyan with a yellow outline
     {{30, 170, 14}, {170, 170, 14}, {190, 270, 14}, {100, 170, 14}, {130, 203, 3}, {100, 175, 3},
      {100, 230, 1}, {100, 168, 1}},
     true},
    {"0005.png",  // square: bar (60, 100)-(200, 200), no outline
     {{60, 100, 4}, {200, 200, 4}, {130, 150, 4}, {59, 150, 1}, {201, 150, 1}, {130, 99, 1}, {130, 201, 1}},
     true},
    {"0006.png",  // circle (120, 200), radius 80 across and 62 down, outline only
     {{40, 200, 14}, {200, 200, 14}, {120, 138, 14}, {120, 262, 14}, {120, 200, 1}, {120, 130, 1}, {120, 120, 1},
      {120, 270, 1}},
     true},
};

struct Box {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};

// Where the yellow of the label lies: right of the shapes, from x = 255 on.
Box LabelBox(const PngImage& shot) {
  Box box;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 255; x < shot.width; ++x)
      if (ColorAt(shot, x, y) == 14) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST(ShapesLesson, ShowsFiveShapesWithTheirLabels) {
  RunResult run = RunHeadless("s 1 2 3 4", PictureFolder("shapes"));
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const ShapeScreen& screen : ShapeScreens) {
    PngImage shot = run.Shot(screen.shot);
    for (const Point& p : screen.points)
      EXPECT_EQ(ColorAt(shot, p.x, p.y), p.color) << screen.shot << " at " << p.x << "," << p.y;
    // The label in the size-6 Triplex font at (270, 164): some 30 pixels high, and further
    // right when it begins with a space.
    Box label = LabelBox(shot);
    EXPECT_GE(label.top, 164) << screen.shot;
    EXPECT_GE(label.bottom - label.top, 25) << screen.shot;
    EXPECT_LE(label.bottom - label.top, 45) << screen.shot;
    EXPECT_GE(label.left, 270) << screen.shot;
    EXPECT_EQ(label.left >= 285, screen.labelHasLeadingSpace) << screen.shot << " starts at " << label.left;
  }
  // Longer names reach further right: RECTANGLE, TRIANGLE, SQUARE, CIRCLE, OVAL.
  EXPECT_GT(LabelBox(run.Shot("0003.png")).right, LabelBox(run.Shot("0004.png")).right);
  EXPECT_GT(LabelBox(run.Shot("0004.png")).right, LabelBox(run.Shot("0005.png")).right);
  EXPECT_GT(LabelBox(run.Shot("0005.png")).right, LabelBox(run.Shot("0006.png")).right);
  EXPECT_GT(LabelBox(run.Shot("0006.png")).right, LabelBox(run.Shot("0002.png")).right);
  // The lesson plays nothing: only the menu's chime sounded.
  EXPECT_EQ(run.Events("sound").size(), 3u);
}

TEST(ShapesLesson, AnExtendedKeyMovesOnByOneScreenOnly) {
  // Down arrow is two characters, 0 and 80; both are dropped before the rectangle is drawn.
  RunResult run = RunHeadless("s <Down>", PictureFolder("shapes-flush"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Events("wait").size(), 3u);
  EXPECT_EQ(ColorAt(run.Shot("0003.png"), 140, 214), 2);
}

TEST(ShapesLesson, TheFifthKeyIsLeftForTheMenu) {
  // Del on the circle: the lesson ends with 0 and 83 pending; the menu draws and chimes
  // without waiting, passes over the 0 and takes 83 as S: the lesson starts again.
  RunResult run = RunHeadless("s 1 2 3 4 <Del>", PictureFolder("shapes-last"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Events("wait").size(), 7u);
  EXPECT_EQ(run.Events("sound 516").size(), 2u);
  EXPECT_EQ(run.Shot("0007.png").pixels, run.Shot("0002.png").pixels);
}

}  // namespace
