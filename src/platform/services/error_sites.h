// The program's error sites: each checked file, heap and printer call of the program that can
// end the run with a runtime error, and the place of failure its report gives ("Runtime error
// 160 at 774A:005A."). The places are fixed here, one a site, so that moving or editing code
// changes no report. The places are those these calls reported before the table; a new site
// gets a place of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

enum class ErrorSite : uint8_t {
  PictureOpen,     // opening a card or icon picture file
  PictureBlock,    // the heap block its pixels are read into
  PictureRead,     // reading its pixels
  PictureClose,    // closing it
  PictureDropped,  // closing a picture file whose load a restart cut short
  FormLine,        // writing a line of the order form to the printer
  FormLineEnd,     // the line's end
  FormOpen,        // opening the printer for the order form
  FormPrinted,     // closing the printer after printing the form
  FormUnprinted,   // closing it when the parent answered no
};

// A place of failure as the report shows it, SSSS:OOOO.
struct ErrorPlace {
  uint16_t segment;
  uint16_t offset;
};

struct ErrorSiteEntry {
  ErrorSite site;
  ErrorPlace place;
};

// One entry a site, in the order of ErrorSite. A segment for each part of the program (the
// pictures, the order form), an offset for each call in it.
inline constexpr std::array ErrorSites{
    ErrorSiteEntry{ErrorSite::PictureOpen, {0x0B6A, 0x0015}},
    ErrorSiteEntry{ErrorSite::PictureBlock, {0x0B6A, 0x0017}},
    ErrorSiteEntry{ErrorSite::PictureRead, {0x0B6A, 0x0018}},
    ErrorSiteEntry{ErrorSite::PictureClose, {0x0B6A, 0x0019}},
    ErrorSiteEntry{ErrorSite::PictureDropped, {0x0B6A, 0x0022}},
    ErrorSiteEntry{ErrorSite::FormLine, {0x774A, 0x005A}},
    ErrorSiteEntry{ErrorSite::FormLineEnd, {0x774A, 0x005B}},
    ErrorSiteEntry{ErrorSite::FormOpen, {0x774A, 0x0069}},
    ErrorSiteEntry{ErrorSite::FormPrinted, {0x774A, 0x0073}},
    ErrorSiteEntry{ErrorSite::FormUnprinted, {0x774A, 0x0075}},
};

constexpr bool EveryErrorSiteInItsPlace() {
  for (std::size_t i = 0; i < ErrorSites.size(); ++i)
    if (static_cast<std::size_t>(ErrorSites[i].site) != i) return false;
  return static_cast<std::size_t>(ErrorSite::FormUnprinted) + 1 == ErrorSites.size();
}
static_assert(EveryErrorSiteInItsPlace(), "one entry a site, in the order of ErrorSite");

constexpr bool NoTwoSitesShareAPlace() {
  for (std::size_t i = 0; i < ErrorSites.size(); ++i)
    for (std::size_t j = i + 1; j < ErrorSites.size(); ++j)
      if (ErrorSites[i].place.segment == ErrorSites[j].place.segment &&
          ErrorSites[i].place.offset == ErrorSites[j].place.offset)
        return false;
  return true;
}
static_assert(NoTwoSitesShareAPlace(), "each site reports a place of its own");

constexpr ErrorPlace PlaceOf(ErrorSite site) { return ErrorSites[static_cast<std::size_t>(site)].place; }

}  // namespace platform
