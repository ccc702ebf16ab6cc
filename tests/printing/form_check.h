// The printed order form checked against its table: 39 lines with CR LF line ends, each text
// at its column, every line padded with spaces to its length.
#pragma once

#include <string>

// "" when the bytes are the form; otherwise what is wrong, line by line.
std::string FormProblems(const std::string& bytes);
