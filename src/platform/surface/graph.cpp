// Registration, graphics start and modes, the drawing state and GraphResult.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/fonts/builtin_fonts.h"
#include "platform/machine.h"
#include "platform/services/clock.h"
#include "platform/services/console.h"
#include "platform/surface/builtin_blocks.h"
#include "platform/surface/graph.h"
#include "platform/surface/surface_state.h"

namespace platform {

// Both objects are initialised at compile time, so code that runs during static initialisation
// already finds them complete.
constinit Surface SurfaceOfTheProgram;
constinit std::array<Page, 2> PagesOfTheProgram{};

// Passes over a page whose everActive flag is unset. SetActivePage sets the flag and selecting the
// other page does not clear it, so a page drawn on earlier is still emptied.
void ClearPages() {
  for (std::size_t page = 0; page < PagesOfTheProgram.size(); ++page)
    if (TheSurface().everActive[page]) PagesOfTheProgram[page].fill(0);
}

void ResetSurface() {
  static constinit const Surface fresh;
  // The pages go first: the assignment below overwrites the everActive flags that ClearPages
  // reads.
  ClearPages();
  SurfaceOfTheProgram = fresh;
}

// Tells the machine of real changes only. Callers that altered the picture without changing the
// mode must call ScreenTouched themselves.
void SwitchDisplay(DisplayMode mode) {
  Surface& s = TheSurface();
  if (s.display == mode) return;
  s.display = mode;
  TheMachine().DisplaySwitched(ProgramTimeMs(), mode);
  TheMachine().ScreenChanged(ProgramTimeMs());
}

void ScreenTouched() { TheMachine().ScreenChanged(ProgramTimeMs()); }

DisplayMode CurrentDisplayMode() { return TheSurface().display; }
// The mask maps any page number to 0 or 1 (2 gives 0, 3 gives 1); x and y are passed on unchecked.
int PageColor(int page, int x, int y) { return ColorAt(PageOf(page & 1), x, y); }
int VisualPage() { return TheSurface().state.visualPage; }
int ActivePage() { return TheSurface().state.activePage; }

namespace {

// Keeps one code only: a later failure replaces an earlier one that GraphResult has not yet
// fetched.
void SetResult(int code) { TheSurface().result = code; }

const GraphicsBlockHeader* ValidBlock(const void* block, BlockKind kind) {
  if (block == nullptr) return nullptr;
  const auto* header = static_cast<const GraphicsBlockHeader*>(block);
  // Eight bytes take in the magic's closing zero as well as its seven characters. The block must
  // be readable for a whole header, since no size comes with the pointer.
  if (std::memcmp(header->magic, "ABC-GDB", 8) != 0 || header->kind != kind) return nullptr;
  // A zero in the last byte guarantees that strcmp in BlockNamed stops inside the array.
  if (header->name[sizeof header->name - 1] != '\0') return nullptr;
  return header;
}

bool BlockNamed(const GraphicsBlockHeader* header, const char* name) {
  return std::strcmp(header->name, name) == 0;
}

// The text mode the machine comes back to: an empty screen, the cursor home.
void EnterTextMode() {
  ClearConsole();
  SwitchDisplay(DisplayMode::Text);
}

}  // namespace
}  // namespace platform

using platform::TheSurface;

// Returns the driver number EGA, or a negative code that is also left for GraphResult. Success
// leaves an older unread code in place.
int RegisterGraphicsDriver(const void* block) {
  platform::Surface& s = TheSurface();
  if (s.graphicsOn) {
    platform::SetResult(grError);
    return grError;
  }
  const platform::GraphicsBlockHeader* header = platform::ValidBlock(block, platform::DriverBlock);
  if (header == nullptr || !platform::BlockNamed(header, "EGAVGA") || header->data != nullptr) {
    platform::SetResult(grInvalidDriver);
    return grInvalidDriver;
  }
  s.driverRegistered = true;
  return EGA;
}

int RegisterGraphicsFont(const void* block) {
  platform::Surface& s = TheSurface();
  const platform::GraphicsBlockHeader* header = platform::ValidBlock(block, platform::FontBlock);
  if (header != nullptr && header->data != nullptr) {
    // The strokes are compared by address, so a block with the right name but its own stroke data
    // is refused.
    if (platform::BlockNamed(header, "TRIP") && header->data == &platform::fonts::TriplexStrokes) {
      s.triplexRegistered = true;
      return TriplexFont;
    }
    if (platform::BlockNamed(header, "SANS") && header->data == &platform::fonts::SansSerifStrokes) {
      s.sansSerifRegistered = true;
      return SansSerifFont;
    }
  }
  platform::SetResult(grInvalidFont);
  return grInvalidFont;
}

// Both references carry values in and out. On failure driver holds the error code, so it must be
// set again before another try: a leftover -3 is neither Detect, EGA nor VGA and would give
// grNotDetected.
void InitGraph(int16_t& driver, int16_t& mode, std::string_view /*path*/) {
  platform::Surface& s = TheSurface();
  s.driverFileName = "EGAVGA.BGI";
  if (driver == Detect) {
    if (!platform::TheMachine().OpenDisplay()) {
      driver = grNotDetected;
      platform::SetResult(grNotDetected);
      return;
    }
    // Only detection chooses the mode; a caller who names EGA or VGA must pass EGAHi itself.
    driver = EGA;
    mode = EGAHi;
  } else if (driver != EGA && driver != VGA) {
    driver = grNotDetected;
    platform::SetResult(grNotDetected);
    return;
  } else if (!platform::TheMachine().OpenDisplay()) {
    driver = grNotDetected;
    platform::SetResult(grNotDetected);
    return;
  }
  // Checked after OpenDisplay, so a start without a registered driver fails with the display
  // already opened.
  if (!s.driverRegistered) {
    // Nothing is ever loaded from a file: only the built-in driver can be started.
    driver = grFileNotFound;
    platform::SetResult(grFileNotFound);
    return;
  }
  if (mode != EGAHi) {
    driver = grInvalidMode;
    platform::SetResult(grInvalidMode);
    return;
  }
  // A successful start clears any code left unread from before (a font fallback, say), so
  // that GraphResult reports the start itself.
  s.graphicsOn = true;
  platform::SetResult(grOk);
  // SetGraphMode refuses to run until graphicsOn is set. With the mode already checked, neither of
  // its refusals can replace the grOk just stored.
  SetGraphMode(mode);
}

void SetGraphMode(int mode) {
  platform::Surface& s = TheSurface();
  if (!s.graphicsOn) {
    platform::SetResult(grNoInitGraph);
    return;
  }
  if (mode != EGAHi) {
    platform::SetResult(grInvalidMode);
    return;
  }
  // Colours, styles and page choice return to their defaults; the registrations and everActive lie
  // outside DrawingState and survive.
  s.state = platform::DrawingState{};
  platform::ClearPages();
  platform::SwitchDisplay(platform::DisplayMode::Graphics);
  // Needed when graphics was already showing: SwitchDisplay then returns early, and the cleared
  // pages would go unannounced.
  platform::ScreenTouched();
}

// The driver and font registrations stay, so InitGraph can start again without them being
// repeated.
void CloseGraph() {
  platform::Surface& s = TheSurface();
  if (!s.graphicsOn) return;
  s.graphicsOn = false;
  platform::EnterTextMode();
}

// Unlike CloseGraph this leaves graphicsOn set: drawing still reaches the pages while text is
// shown, and SetGraphMode can go back to graphics, with pages and state reset.
void RestoreCrtMode() {
  if (!TheSurface().graphicsOn) return;
  platform::EnterTextMode();
}

// Reading clears the code: after SetFillStyle(13, 1) the first call returns -11 and the next 0.
// Callers that need it twice must keep it.
int GraphResult() {
  platform::Surface& s = TheSurface();
  int code = s.result;
  s.result = grOk;
  return code;
}

// Leaves the stored result alone. File names come from the surface, not from the code: InitGraph
// sets the driver's, and SetTextStyle the font file it last looked for.
std::string GraphErrorMsg(int code) {
  const platform::Surface& s = TheSurface();
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found (" + std::string(s.driverFileName) + ")";
    case grInvalidDriver: return "Invalid device driver file (" + std::string(s.driverFileName) + ")";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found (" + std::string(s.fontFileName) + ")";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file (" + std::string(s.fontFileName) + ")";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid version";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

void SetActivePage(int page) {
  if (page < 0 || page > 1) {
    platform::SetResult(grError);
    return;
  }
  TheSurface().state.activePage = page;
  // Marks the page for ClearPages. The screen is not touched, since choosing where to draw changes
  // nothing on view.
  TheSurface().everActive[static_cast<std::size_t>(page)] = true;
}

void SetVisualPage(int page) {
  if (page < 0 || page > 1) {
    platform::SetResult(grError);
    return;
  }
  TheSurface().state.visualPage = page;
  platform::ScreenTouched();
}

int GetMaxX() { return platform::ScreenWidth - 1; }
int GetMaxY() { return platform::ScreenHeight - 1; }
int GetMaxColor() { return 15; }

// Keeps the low four bits, so 17 becomes 1 and -1 becomes 15.
void SetColor(int color) { TheSurface().state.color = color & 15; }
int GetColor() { return TheSurface().state.color; }

void SetBkColor(int color) {
  // The same colour again changes no pixel: nothing to show anew.
  if (TheSurface().state.bkColor == (color & 15)) return;
  TheSurface().state.bkColor = color & 15;
  platform::ScreenTouched();
}
int GetBkColor() { return TheSurface().state.bkColor; }

void SetFillStyle(int pattern, int color) {
  // The fill routines index their 13 patterns with this number unchecked, so the range must hold
  // here. A refused call changes neither pattern nor colour.
  if (pattern < 0 || pattern > 12) {
    platform::SetResult(grError);
    return;
  }
  TheSurface().state.fillPattern = pattern;
  TheSurface().state.fillColor = color & 15;
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
  if (style < 0 || style > 4 || thickness < 0 || thickness > 3 || pattern > 11) {
    platform::SetResult(grError);
    return;
  }
  // ThinLine reads a mask from bit 15 down, one bit a pixel, and repeats it after 16: 0xCCCC draws
  // two pixels and skips two. With 0xFFFF it fills level lines as a span.
  static constexpr unsigned StylePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
  platform::DrawingState& st = TheSurface().state;
  st.lineStyle = style;
  st.linePattern = style == 4 ? pattern : StylePatterns[style];
  // Thicknesses 0 and 2 are accepted but stored as NormWidth, so the state holds only the two
  // widths.
  st.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SetTextStyle(int font, int direction, int size) {
  platform::Surface& s = TheSurface();
  platform::DrawingState& st = s.state;
  // Set before the font is checked, so the direction changes even when the font is refused; any
  // value but 1 counts as 0.
  st.direction = direction == 1 ? 1 : 0;
  if (font == DefaultFont || (font == TriplexFont && s.triplexRegistered) ||
      (font == SansSerifFont && s.sansSerifRegistered)) {
    st.font = font;
    st.charSize = size;
    return;
  }
  // A number outside 0 to 10 keeps the current font and size, and this test also bounds the index
  // into FontFiles.
  if (font < 0 || font > 10) {
    platform::SetResult(grInvalidFontNum);
    return;
  }
  // Not built in: sought as a font file in the working directory. Reading a font file is not
  // supported, so a file found there is reported as one that cannot be used.
  static constexpr const char* FontFiles[11] = {"",         "TRIP.CHR", "LITT.CHR", "SANS.CHR",
                                                "GOTH.CHR", "SCRI.CHR", "SIMP.CHR", "TSCR.CHR",
                                                "LCOM.CHR", "EURO.CHR", "BOLD.CHR"};
  s.fontFileName = FontFiles[font];
  struct stat file;
  const bool present = stat(s.fontFileName, &file) == 0;
  // Font 5, for example, looks for SCRI.CHR and leaves -13 if it is there, -8 if not. Either way
  // text falls back to the default font at size 1, dropping the size asked for.
  platform::SetResult(present ? grInvalidFont : grFontNotFound);
  st.font = DefaultFont;
  st.charSize = 1;
}

TextSettingsType GetTextSettings() {
  const platform::DrawingState& st = TheSurface().state;
  return {st.font, st.direction, st.charSize, 0, 2};
}

FillSettingsType GetFillSettings() {
  const platform::DrawingState& st = TheSurface().state;
  return {st.fillPattern, st.fillColor};
}

LineSettingsType GetLineSettings() {
  const platform::DrawingState& st = TheSurface().state;
  return {st.lineStyle, st.linePattern, st.thickness};
}

// ClearDevice puts this position back to 0, 0, and SetGraphMode resets it with the rest of the
// drawing state.
int GetX() { return TheSurface().state.cpX; }
int GetY() { return TheSurface().state.cpY; }
