// The program's 47 picture files: every card and icon it opens, by where it shows them, each
// kind in the order the program draws it. The program, the picture tools (the kit, the maker,
// the converter) and the build, which makes the files, all read this one table; the build reads
// the names from the table's lines, one picture a line.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace media {

enum class PictureUse {
  AbcCard,     // the ABC board's 30 cards, in the board's order (column k mod 6, row k div 6)
  Icon,        // the ABC board's key icons: S (the song), then Q (back to the menu)
  NumberCard,  // the number board's 10 cards: 1 to 5 on the top row, 6 to 9 and 0 below
  RhymeCard,   // the counting rhyme's 5 cards, a verse each
};

struct PictureName {
  const char* file;  // the file name the program opens
  PictureUse use;
};

inline constexpr std::array<PictureName, 47> PictureNames{{
    {"a.GRF", PictureUse::AbcCard},
    {"b.GRF", PictureUse::AbcCard},
    {"c.GRF", PictureUse::AbcCard},
    {"d.GRF", PictureUse::AbcCard},
    {"e.GRF", PictureUse::AbcCard},
    {"f.GRF", PictureUse::AbcCard},
    {"g.GRF", PictureUse::AbcCard},
    {"h.GRF", PictureUse::AbcCard},
    {"i.GRF", PictureUse::AbcCard},
    {"j.GRF", PictureUse::AbcCard},
    {"k.GRF", PictureUse::AbcCard},
    {"l.GRF", PictureUse::AbcCard},
    {"m.GRF", PictureUse::AbcCard},
    {"n.GRF", PictureUse::AbcCard},
    {"o.GRF", PictureUse::AbcCard},
    {"p.GRF", PictureUse::AbcCard},
    {"q.GRF", PictureUse::AbcCard},
    {"r.GRF", PictureUse::AbcCard},
    {"s.GRF", PictureUse::AbcCard},
    {"t.GRF", PictureUse::AbcCard},
    {"u.GRF", PictureUse::AbcCard},
    {"v.GRF", PictureUse::AbcCard},
    {"w.GRF", PictureUse::AbcCard},
    {"x.GRF", PictureUse::AbcCard},
    {"y.GRF", PictureUse::AbcCard},
    {"z.GRF", PictureUse::AbcCard},
    {"usaflag.GRF", PictureUse::AbcCard},
    {"cir.GRF", PictureUse::AbcCard},
    {"sqr.GRF", PictureUse::AbcCard},
    {"tri.GRF", PictureUse::AbcCard},
    {"s1.GRF", PictureUse::Icon},
    {"q1.GRF", PictureUse::Icon},
    {"1.GRF", PictureUse::NumberCard},
    {"2.GRF", PictureUse::NumberCard},
    {"3.GRF", PictureUse::NumberCard},
    {"4.GRF", PictureUse::NumberCard},
    {"5.GRF", PictureUse::NumberCard},
    {"6.GRF", PictureUse::NumberCard},
    {"7.GRF", PictureUse::NumberCard},
    {"8.GRF", PictureUse::NumberCard},
    {"9.GRF", PictureUse::NumberCard},
    {"0.GRF", PictureUse::NumberCard},
    {"shoe.GRF", PictureUse::RhymeCard},
    {"door.GRF", PictureUse::RhymeCard},
    {"stiks.GRF", PictureUse::RhymeCard},
    {"pkup.GRF", PictureUse::RhymeCard},
    {"face.GRF", PictureUse::RhymeCard},
}};

// How many pictures of one use there are.
constexpr std::size_t CountOf(PictureUse use) {
  std::size_t count = 0;
  for (const PictureName& picture : PictureNames) count += picture.use == use;
  return count;
}

// The file names of one use, in the table's order.
template <PictureUse use>
constexpr std::array<const char*, CountOf(use)> PicturesOf() {
  std::array<const char*, CountOf(use)> files{};
  std::size_t next = 0;
  for (const PictureName& picture : PictureNames)
    if (picture.use == use) files[next++] = picture.file;
  return files;
}

constexpr bool IsPictureFileName(std::string_view name) {
  if (name.size() < 5 || !name.ends_with(".GRF")) return false;
  for (char c : name.substr(0, name.size() - 4))
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

constexpr bool EveryNameOnceAndWellFormed() {
  for (std::size_t i = 0; i < PictureNames.size(); ++i) {
    if (!IsPictureFileName(PictureNames[i].file)) return false;
    for (std::size_t j = i + 1; j < PictureNames.size(); ++j)
      if (std::string_view(PictureNames[i].file) == PictureNames[j].file) return false;
  }
  return true;
}
static_assert(EveryNameOnceAndWellFormed(), "each picture once, a lower-case name and .GRF");
static_assert(CountOf(PictureUse::AbcCard) == 30 && CountOf(PictureUse::Icon) == 2 &&
              CountOf(PictureUse::NumberCard) == 10 && CountOf(PictureUse::RhymeCard) == 5,
              "the boards' places: 30 ABC cards, 2 icons, 10 number cards, 5 rhyme cards");

}  // namespace media
