// The key loop both boards share: nested visits, each left by its own "Q".
#pragma once

#include <string_view>

// Builds the board, then reads keys from keySet (upper and lower case of three letters): the
// nest letter starts a nested visit inside the current one and builds the board again, "Q"
// leaves the current visit, and the third letter plays the board's tune.
//
// The visits are counted rather than called within each other, so that any number of rebuilds
// costs no stack: a visit that ends hands control back to the key loop of the one around it,
// which, as every visit does after the tune or a nested visit, leaves at once if a keystroke
// is pending, so that a key typed during the tune ends every visit.
void VisitBoard(std::string_view keySet, char nestLetter, void (*build)(), void (*play)());
