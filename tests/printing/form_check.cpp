/*
 * Checks the bytes of a printed form against a table of expected lines and gathers every
 * difference into one text. The bytes are first cut at each CR LF; each line is then tested for
 * its characters, its length and its content, in that order. The content is compared with a line
 * of spaces into which the table's texts have been laid.
 */
#include "printing/form_check.h"

#include <vector>

namespace {

struct Placed {
  int column;  // from 1
  std::string text;
};

// One expected line; the length leaves out the CR LF.
struct TableLine {
  int length;
  std::vector<Placed> texts;
  bool payee = false;  // from column 33 on, the payee's details, worded by the program
};

std::vector<TableLine> FormTable() {
  const TableLine blank{73, {}};
  const TableLine writeIn{73, {{33, std::string(29, '_')}}};
  const TableLine feedback{73, {{6, std::string(60, '_')}}};
  return {
      {0, {}}, {0, {}}, {0, {}}, {0, {}},
      {74, {{4, std::string(67, '=')}}},
      blank,
      {73, {{27, "TOLVANE SOFTWARE"}}},
      {73, {{5, "Please use this order form to register software all from Tolvane"}}},
      {73, {{5, "Software..."}}},
      blank,
      {73, {{5, "Print your Name and address "}, {33, std::string(29, '_')}}},
      writeIn, writeIn, writeIn, writeIn,
      blank,
      {73, {{15, "QUELPIX"}, {28, "Ver 3.0"}, {38, "$15.00"}, {49, "(  )"}}},
      {73, {{15, "MORVENDA"}, {28, "Ver 2.0"}, {38, "$ 5.00"}, {49, "(  )"}}},
      {73, {{15, "5 1/4 ( )"}, {33, "add $1.00 for 3 1/2 ( )"}}},
      blank,
      {73, {{9, "Mail Check or MO to:"}}, true},
      {73, {}, true},
      {73, {}, true},
      blank,
      {73, {{11, "Remember registration of any Tolvane Software"}}},
      blank, blank,
      {73, {{6, std::string(65, '=')}}},
      {73, {{6, "Please take a moment and provide some feedback regarding this"}}},
      {73, {{6, "program."}}},
      blank,
      feedback, feedback, feedback, feedback, feedback,
      blank,
      {73, {{42, "Thank You..."}}},
      blank,
  };
}

}  // namespace

std::string FormProblems(const std::string& bytes) {
  std::string problems;
  // The table adds up to this size: 34 lines of 73 characters, one of 74 and four empty ones make
  // 2556, and 39 line ends of two bytes make 78 more.
  if (bytes.size() != 2634) problems += "the form is " + std::to_string(bytes.size()) + " bytes\n";
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    // A lone CR or LF does not end a line; it stays inside and is reported below as a control
    // character.
    if (end == std::string::npos) {
      problems += "the last line has no CR LF\n";
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  std::vector<TableLine> table = FormTable();
  // A wrong count does not stop the check: the lines that both sides have are still compared.
  if (lines.size() != table.size()) problems += std::to_string(lines.size()) + " lines\n";
  for (std::size_t i = 0; i < lines.size() && i < table.size(); ++i) {
    const std::string& line = lines[i];
    std::string where = "line " + std::to_string(i + 1) + ": ";
    // Bytes from 128 up are caught whether char is signed (below 32) or not (above 126). One
    // report a line is enough.
    for (char c : line)
      if (c < 32 || c > 126) {
        problems += where + "a control character\n";
        break;
      }
    // The rest relies on the right length: the texts must fit into expected, and the payee lines
    // need an index 32. A line of another length is therefore left here.
    if (static_cast<int>(line.size()) != table[i].length) {
      problems += where + std::to_string(line.size()) + " characters\n";
      continue;
    }
    // Columns count from 1 and indexes from 0, so 29 underscores at column 33 fill indexes 32 to
    // 60.
    std::string expected(line.size(), ' ');
    for (const Placed& p : table[i].texts)
      expected.replace(static_cast<std::size_t>(p.column - 1), p.text.size(), p.text);
    if (table[i].payee) {
      // Columns 1 to 32 as tabled; a text starts at column 33 and is padded with spaces.
      if (line.compare(0, 32, expected, 0, 32) != 0) problems += where + "\"" + line + "\"\n";
      if (line[32] == ' ') problems += where + "nothing at column 33\n";
      continue;
    }
    if (line != expected) problems += where + "\"" + line + "\"\n";
  }
  return problems;
}
