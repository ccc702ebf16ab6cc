// Where the program shows each picture file, and so the size a picture is best made at: the
// part of it that stays in view on its board, within the bytes the program reads.
#pragma once

#include <cstddef>
#include <string>

#include "grf.h"

namespace picture_kit {

struct PictureSlot {
  int width;
  int height;
  std::size_t fileSize;  // the bytes the program reads of the file
};

// ABC board: cards 100 pixels apart across and 55 down; its bottom strip leaves 49 rows of the
// last row in view. So 96 x 49 shows whole in every row.
constexpr PictureSlot AbcCardSlot{96, 49, CardFileSize};
// Number board: 69 rows of a number card stay in view above the rhyme's cards and the prompt
// strip; 88 is the widest card of 69 rows that the bytes allow.
constexpr PictureSlot NumberCardSlot{88, 69, CardFileSize};
// Counting rhyme: 75 rows stay in view above the lyric strip; 80 is the widest card of 75 rows.
constexpr PictureSlot RhymeCardSlot{80, 75, CardFileSize};
// ABC board's key icons: the whole icon size.
constexpr PictureSlot IconSlot{30, 29, IconFileSize};
// Any other card: the whole card size the bytes were meant for.
constexpr PictureSlot PlainCardSlot{64, 95, CardFileSize};

// The slot of a picture file by its name (any folder, any case): "a.GRF" is an ABC card,
// "7.grf" a number card, "S1.GRF" an icon. Names the program does not open get PlainCardSlot.
PictureSlot SlotForFileName(const std::string& path);

// Whether the program opens a file of that name (any folder, any case).
bool IsProgramPictureName(const std::string& path);

// The file name the program opens for a card or icon named without its ending, in any case:
// "G" is "g.GRF", "usaflag" is "usaflag.GRF", "7" is "7.GRF". Empty for any other name.
std::string ProgramFileNameOf(const std::string& cardName);

}  // namespace picture_kit
