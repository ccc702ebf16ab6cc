// The graphics surface: two pages of 640 x 350 pixels in 16 colours, one drawing state,
// and the drawing operations the program uses, under their own names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Result codes of GraphResult.
enum GraphCode : int {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidVersion = -18,
};

// Drivers, modes and fonts by number.
constexpr int Detect = 0;
constexpr int EGA = 3;
constexpr int VGA = 9;
constexpr int EGAHi = 1;
constexpr int DefaultFont = 0;
constexpr int TriplexFont = 1;
constexpr int SansSerifFont = 3;
constexpr int ScriptFont = 5;
constexpr int SolidFill = 1;
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;
constexpr int CopyPut = 0;
constexpr int XORPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;

struct PointType {
  int x;
  int y;
};

struct TextSettingsType {
  int font;
  int direction;
  int charSize;
  int horiz;  // always left
  int vert;   // always top
};

struct FillSettingsType {
  int pattern;
  int color;
};

struct LineSettingsType {
  int lineStyle;
  unsigned upattern;
  int thickness;
};

// Start-up and modes.
int RegisterGraphicsDriver(const void* block);
int RegisterGraphicsFont(const void* block);
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path);
void SetGraphMode(int mode);
void CloseGraph();
void RestoreCrtMode();
int GraphResult();
std::string GraphErrorMsg(int code);

// Pages.
void SetActivePage(int page);
void SetVisualPage(int page);

// Drawing state.
int GetMaxX();
int GetMaxY();
int GetMaxColor();
void SetColor(int color);
int GetColor();
void SetBkColor(int color);
int GetBkColor();
void SetFillStyle(int pattern, int color);
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetTextStyle(int font, int direction, int size);
TextSettingsType GetTextSettings();
FillSettingsType GetFillSettings();
LineSettingsType GetLineSettings();
int GetX();
int GetY();

// Drawing.
void ClearDevice();
void ClearViewPort();
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void FillEllipse(int x, int y, int xRadius, int yRadius);
void FillPoly(int numPoints, const PointType* points);
void OutTextXY(int x, int y, std::string_view text);

// Images. A block holds two header words (width - 1, height - 1), the planar pixel rows and
// two spare bytes; PutImage never reads beyond the span it is given.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void PutImage(int x, int y, std::span<const uint8_t> block, int op);
