// Registration, graphics start, modes, GraphResult and the messages for its codes.
#include <gtest/gtest.h>


#include "common/graphics.h"
#include "platform/platform.h"
#include "platform/surface/builtin_blocks.h"
#include "platform/surface/surface_state.h"
#include "support/recording_machine.h"

namespace {

// Forgets everything the surface knows, as at the start of a run.
void FreshSurface() { platform::TheSurface() = platform::Surface{}; }

TEST(GraphErrors, EveryCodeHasItsText) {
  struct Case {
    int code;
    const char* text;
  };
  // Needed for the empty parentheses below: once a graphics start has been tried, they hold the
  // driver's name, as the next test shows.
  FreshSurface();
  // Codes without a text of their own, here -15, -17 and 5, get the general one with their number,
  // while -11 is the general error itself and carries none.
  const Case cases[] = {
      {0, "No error"},
      {-1, "(BGI) graphics not installed"},
      {-2, "Graphics hardware not detected"},
      {-3, "Device driver file not found ()"},
      {-4, "Invalid device driver file ()"},
      {-5, "Not enough memory to load driver"},
      {-6, "Out of memory in scan fill"},
      {-7, "Out of memory in flood fill"},
      {-8, "Font file not found ()"},
      {-9, "Not enough memory to load font"},
      {-10, "Invalid graphics mode for selected driver"},
      {-11, "Graphics error"},
      {-12, "Graphics I/O error"},
      {-13, "Invalid font file ()"},
      {-14, "Invalid font number"},
      {-18, "Invalid version"},
      {-15, "Graphics error (-15)"},
      {-17, "Graphics error (-17)"},
      {5, "Graphics error (5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(GraphErrorMsg(c.code), c.text) << "code " << c.code;
}

TEST(GraphErrors, DriverNameAfterAGraphicsStart) {
  // Also drops any driver an earlier test registered; with one present the start would not fail as
  // this test needs. Even a failed start leaves the driver's name for the messages.
  FreshSurface();
  RecordingMachine machine;
  platform::SetMachine(&machine);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");  // no driver registered
  EXPECT_EQ(GraphResult(), grFileNotFound);
  EXPECT_EQ(GraphErrorMsg(grFileNotFound), "Device driver file not found (EGAVGA.BGI)");
  EXPECT_EQ(GraphErrorMsg(grInvalidDriver), "Invalid device driver file (EGAVGA.BGI)");
}

TEST(Registration, BuiltInBlocksRegister) {
  FreshSurface();
  // Any number from 0 up means success, errors being negative. A font, in contrast, must come back
  // as its own number.
  EXPECT_GE(RegisterGraphicsDriver(EgaVgaDriverBlock), 0);
  EXPECT_EQ(RegisterGraphicsFont(TriplexFontBlock), TriplexFont);
  EXPECT_EQ(RegisterGraphicsFont(SansSerifFontBlock), SansSerifFont);
  EXPECT_EQ(GraphResult(), grOk);
}

TEST(Registration, RejectsBlocksThatAreNotValid) {
  FreshSurface();
  // The blocks are each wrong in their own way: this one has a name that is not known, the second
  // is a valid block of the wrong kind, and the third differs in the last letter of its mark.
  // Plain text and a null pointer must be refused too.
  const platform::GraphicsBlockHeader unknownDriver{"ABC-GDB", platform::DriverBlock, "HERC", 0x0100, nullptr};
  const platform::GraphicsBlockHeader fontAsDriver = *static_cast<const platform::GraphicsBlockHeader*>(TriplexFontBlock);
  const platform::GraphicsBlockHeader badMagic{"ABC-GDX", platform::DriverBlock, "EGAVGA", 0x0100, nullptr};
  const char garbage[64] = "this is not a driver";
  for (const void* block : {static_cast<const void*>(&unknownDriver), static_cast<const void*>(&fontAsDriver),
                            static_cast<const void*>(&badMagic), static_cast<const void*>(garbage), static_cast<const void*>(nullptr)}) {
    EXPECT_EQ(RegisterGraphicsDriver(block), grInvalidDriver);
    // The first read returns the code and clears it, so the second finds grOk, and no code is left
    // over to pass for the next block's.
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    EXPECT_EQ(GraphResult(), grOk) << "read and cleared";
  }
  const platform::GraphicsBlockHeader unknownFont{"ABC-GDB", platform::FontBlock, "GOTH", 0x0100, nullptr};
  // The driver's block is valid in itself, but is refused here for not being a font.
  for (const void* block : {static_cast<const void*>(&unknownFont), EgaVgaDriverBlock,
                            static_cast<const void*>(garbage)}) {
    EXPECT_EQ(RegisterGraphicsFont(block), grInvalidFont);
    EXPECT_EQ(GraphResult(), grInvalidFont);
  }
  EXPECT_EQ(GraphErrorMsg(grInvalidDriver), "Invalid device driver file ()") << "no name before a start";
}

TEST(Registration, ADriverAfterGraphicsStartedIsRefused) {
  // Leaves graphics started, which is the reason for the refusal: the same block registers in the
  // tests above. Hence the general grError and not grInvalidDriver.
  StartRecordingMachine();
  EXPECT_EQ(RegisterGraphicsDriver(EgaVgaDriverBlock), grError);
  EXPECT_EQ(GraphResult(), grError);
}

TEST(GraphicsStart, NoAdapterIsNotDetected) {
  FreshSurface();
  RecordingMachine machine;
  machine.display = false;
  platform::SetMachine(&machine);
  // Registered so that a missing driver cannot be what stops the start; that would give
  // grFileNotFound instead of grNotDetected.
  RegisterGraphicsDriver(EgaVgaDriverBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grNotDetected);
  EXPECT_TRUE(machine.modes.empty()) << "nothing shown";
}

TEST(GraphicsStart, ModeOneDefaults) {
  RecordingMachine& machine = StartRecordingMachine();
  EXPECT_EQ(machine.modes.back(), platform::DisplayMode::Graphics);
  // Moves the settings away from their defaults and marks page 1, so that anything SetGraphMode
  // fails to reset shows below.
  SetColor(3);
  SetBkColor(5);
  SetFillStyle(2, 6);
  SetLineStyle(1, 0, ThickWidth);
  SetTextStyle(TriplexFont, 1, 7);
  SetActivePage(1);
  SetVisualPage(1);
  PutPixel(1, 1, 9);
  SetGraphMode(EGAHi);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(GetFillSettings().pattern, SolidFill);
  EXPECT_EQ(GetFillSettings().color, 15);
  EXPECT_EQ(GetLineSettings().lineStyle, 0);
  EXPECT_EQ(GetLineSettings().thickness, NormWidth);
  EXPECT_EQ(GetTextSettings().font, DefaultFont);
  EXPECT_EQ(GetTextSettings().direction, 0);
  EXPECT_EQ(GetTextSettings().charSize, 1);
  EXPECT_EQ(platform::ActivePage(), 0);
  EXPECT_EQ(platform::VisualPage(), 0);
  EXPECT_EQ(platform::PageColor(1, 1, 1), 0) << "both pages cleared";
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_EQ(GetMaxColor(), 15);
}

TEST(GraphicsStart, ASuccessfulStartClearsACodeLeftUnread) {
  StartRecordingMachine();
  SetTextStyle(ScriptFont, 0, 7);  // the splash's fallback leaves a code nobody reads
  int16_t driver = Detect, mode = 0;
  // GraphResult must not be called before this: reading would clear the code itself, and the check
  // would then say nothing about the start.
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grOk);
}

TEST(GraphicsStart, OtherModesAreInvalid) {
  StartRecordingMachine();
  // Any colour but the default 15 will do, so that a reset would be noticed.
  SetColor(4);
  SetGraphMode(2);
  EXPECT_EQ(GraphResult(), grInvalidMode);
  EXPECT_EQ(GetColor(), 4) << "nothing reset";
}

TEST(LineStyle, InvalidSettingsChangeNothing) {
  StartRecordingMachine();
  // Valid settings other than the defaults come first, so that both a reset and a half-applied
  // call would show.
  SetLineStyle(1, 0, ThickWidth);
  struct Case {
    int style;
    unsigned pattern;
    int thickness;
  };
  // Each case has one value out of range and the others valid: style 5, pattern 12, thickness 4
  // and style -1. A call is taken whole or not at all.
  for (Case c : {Case{5, 0, 1}, Case{0, 12, 1}, Case{0, 0, 4}, Case{-1, 0, 1}}) {
    SetLineStyle(c.style, c.pattern, c.thickness);
    EXPECT_EQ(GraphResult(), grError) << c.style << " " << c.pattern << " " << c.thickness;
    EXPECT_EQ(GetLineSettings().lineStyle, 1);
    EXPECT_EQ(GetLineSettings().thickness, ThickWidth);
  }
  // The highest style and pattern that are accepted, 4 and 11. Thickness 0 is no error either, but
  // is kept as NormWidth.
  SetLineStyle(4, 11, 0);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GetLineSettings().thickness, NormWidth);
}

TEST(GraphicsStart, RestartsAsOftenAsAskedWithoutGrowing) {
  StartRecordingMachine();
  int16_t driver = Detect, mode = 0;
  // One more start before measuring, so that memory or files taken once and then kept do not count
  // as growth.
  InitGraph(driver, mode, "");
  const int descriptors = platform::OpenFileCount();
  const std::size_t heap = platform::HeapInUse();
  for (int i = 0; i < 2000; ++i) {
    SetColor(i);
    SetActivePage(1);
    if (i % 2) RestoreCrtMode();  // from text mode and from graphics alike
    StartGraphics();
  }
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(platform::ActivePage(), 0);
  // Must be equal, not merely close: a single descriptor kept by each start would add 2000.
  EXPECT_EQ(platform::OpenFileCount(), descriptors);
  EXPECT_EQ(platform::HeapInUse(), heap);
}

TEST(GraphicsStart, CloseGraphAndRestoreCrtModeGoToText) {
  RecordingMachine& machine = StartRecordingMachine();
  RestoreCrtMode();
  EXPECT_EQ(machine.modes.back(), platform::DisplayMode::Text);
  // Text mode begins with the cursor at the top left, counted from 0.
  EXPECT_EQ(platform::ConsoleCursorRow(), 0);
  EXPECT_EQ(platform::ConsoleCursorColumn(), 0);
  int16_t driver = Detect, mode = 0;
  // Graphics can be started again from text mode without registering the driver a second time.
  InitGraph(driver, mode, "");
  EXPECT_EQ(machine.modes.back(), platform::DisplayMode::Graphics);
  CloseGraph();
  EXPECT_EQ(machine.modes.back(), platform::DisplayMode::Text);
  PutPixel(0, 0, 15);  // after CloseGraph drawing goes nowhere
  EXPECT_EQ(platform::PageColor(0, 0, 0), 0);
}

}  // namespace
