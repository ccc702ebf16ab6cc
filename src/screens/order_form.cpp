#include <string>
#include <string_view>

#include "common/graphics.h"
#include "platform/platform.h"
#include "screens/screens.h"

char AnswerKey = '\0';

namespace {

// The question's "Y" and "N", on the text screen of 8 x 14 cells: row 17, columns 24 and 28,
// each with the cell on either side of it.
constexpr platform::TapZone AnswerTaps[] = {
    {23 * 8, 16 * 14 + 7, 26 * 8 - 1, 18 * 14 + 6, 'Y'},
    {27 * 8, 16 * 14 + 7, 30 * 8 - 1, 18 * 14 + 6, 'N'},
};
static_assert(platform::TapZonesFit(AnswerTaps, "YN"));

}  // namespace

namespace {

// One printed line: leading spaces, the text, then spaces up to the length; a line end follows.
struct FormLine {
  int leading;
  std::string_view text;
  int length;
};

constexpr FormLine Form[39] = {
    {0, "", 0},
    {0, "", 0},
    {0, "", 0},
    {0, "", 0},
    {3, "===================================================================", 74},
    {0, "", 73},
    {26, "TOLVANE SOFTWARE", 73},
    {4, "Please use this order form to register software all from Tolvane", 73},
    {4, "Software...", 73},
    {0, "", 73},
    {4, "Print your Name and address _____________________________", 73},
    {32, "_____________________________", 73},
    {32, "_____________________________", 73},
    {32, "_____________________________", 73},
    {32, "_____________________________", 73},
    {0, "", 73},
    {14, "QUELPIX      Ver 3.0   $15.00     (  )", 73},
    {14, "MORVENDA     Ver 2.0   $ 5.00     (  )", 73},
    {14, "5 1/4 ( )         add $1.00 for 3 1/2 ( )", 73},
    {0, "", 73},
    {8, "Mail Check or MO to:    Tolvane Software", 73},
    {32, "PO Box 1990", 73},
    {32, "Springfield, ST 00000", 73},
    {0, "", 73},
    {10, "Remember registration of any Tolvane Software", 73},
    {7, "", 73},
    {0, "", 73},
    {5, "=================================================================", 73},
    {5, "Please take a moment and provide some feedback regarding this", 73},
    {5, "program.", 73},
    {0, "", 73},
    {5, "____________________________________________________________", 73},
    {5, "____________________________________________________________", 73},
    {5, "____________________________________________________________", 73},
    {5, "____________________________________________________________", 73},
    {5, "____________________________________________________________", 73},
    {0, "", 73},
    {41, "Thank You...", 73},
    {0, "", 73},
};

constexpr bool LinesFit() {
  for (const FormLine& line : Form)
    if (line.leading + static_cast<int>(line.text.size()) > line.length) return false;
  return true;
}
constexpr int FormBytes() {
  int total = 0;
  for (const FormLine& line : Form) total += line.length + 2;
  return total;
}
static_assert(LinesFit(), "a form line is longer than its length");
static_assert(FormBytes() == 2634, "the form is 2634 bytes with its line ends");

void PrintFormLine(const FormLine& line) {
  std::string text(static_cast<std::size_t>(line.leading), ' ');
  text += line.text;
  text.resize(static_cast<std::size_t>(line.length), ' ');
  PrinterWrite(text, platform::ErrorSite::FormLine);
  PrinterWriteLn(platform::ErrorSite::FormLineEnd);
}

}  // namespace

// The order form: the text console with the version and a yes/no question, the form on the
// printer on a yes (unless printing is off or rationed), and graphics started afresh on both
// answers.
void OrderForm() {
  RestoreCrtMode();
  for (int i = 0; i < 8; ++i) WriteLn();
  WriteLn("You have version 1.0");
  Delay(1000);
  for (int i = 0; i < 6; ++i) WriteLn();
  WriteLn("please be sure that your printer is ready...");
  PrinterOpen(platform::ErrorSite::FormOpen);
  TextColor(15);
  WriteLn("This will simply send the form to \"PRN\"....");
  WriteLn("Do you wish to Continue Y / N");
  platform::SetTapZones(AnswerTaps);
  AnswerKey = ReadKey();
  platform::ClearTapZones();
  // With no printer, or within the print delay of the last form, a yes is taken as a no.
  if ((AnswerKey == 'Y' || AnswerKey == 'y') && platform::FormMayBePrinted()) {
    StartGraphics();
    for (const FormLine& line : Form) PrintFormLine(line);
    PrinterClose(platform::ErrorSite::FormPrinted);
    platform::FormPrinted();
  } else {
    PrinterClose(platform::ErrorSite::FormUnprinted);
  }
  StartGraphics();
}
