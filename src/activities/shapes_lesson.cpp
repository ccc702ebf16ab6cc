#include "activities/activities.h"
#include "common/keys.h"
#include "platform/platform.h"

namespace {

constexpr PointType TriangleVertices[3] = {{30, 170}, {170, 170}, {190, 270}};

// The label beside each shape, in the size-6 Triplex style set at the start.
void ShapeLabel(const char* label) { OutTextXY(270, GetMaxY() / 2 - 10, label); }

// Between two screens: wait for a keystroke, drop every pending one, clear.
void NextShapeScreen() {
  WaitForKey();
  FlushKeys();
  ClearDevice();
}

}  // namespace

// Five screens, one shape each, a keystroke apiece; the fifth keystroke is left for the menu.
// Outlines and labels take the drawing colour the menu left, yellow.
void ShapesLesson() {
  ClearViewPort();
  platform::SetTapZones(TapAnywhere);
  SetTextStyle(TriplexFont, 0, 6);
  SetFillStyle(SolidFill, 1);
  FillEllipse(100, GetMaxY() / 2, 60, 60);
  ShapeLabel("OVAL");

  NextShapeScreen();
  SetFillStyle(SolidFill, 2);
  Bar(50, GetMaxY() / 2, 230, GetMaxY() / 2 + 80);
  ShapeLabel(" RECTANGLE");

  NextShapeScreen();
  SetFillStyle(SolidFill, 3);
  FillPoly(3, TriangleVertices);
  ShapeLabel(" TRIANGLE");

  NextShapeScreen();
  SetFillStyle(SolidFill, 4);
  Bar(60, 100, 200, 200);
  ShapeLabel(" SQUARE");

  NextShapeScreen();
  Circle(120, 200, 80);
  ShapeLabel(" CIRCLE");

  WaitForKey();
  SetFillStyle(SolidFill, 1);
  SetTextStyle(DefaultFont, 0, 0);
}
