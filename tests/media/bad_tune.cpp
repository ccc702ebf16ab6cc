// Compiled by the tests, never linked: each BAD_TUNE number is a malformed tune that must stop
// the compiler; 0 is a well-formed one that must compile.
#include "media/tune.h"

#if BAD_TUNE == 0
constexpr auto Good = Tune<"392/600 0/150 0/0 P20 H326/600 (240/150 P20)x4 (260/300)\u00D72">;
static_assert(Good.size() == 15);
#elif BAD_TUNE == 1
constexpr auto Bad = Tune<"392/600P20">;
#elif BAD_TUNE == 2
constexpr auto Bad = Tune<"(240/150 P20">;
#elif BAD_TUNE == 3
constexpr auto Bad = Tune<"240/150 P20)x4">;
#elif BAD_TUNE == 4
constexpr auto Bad = Tune<"(240/150 P20)">;
#elif BAD_TUNE == 5
constexpr auto Bad = Tune<"392 600">;
#elif BAD_TUNE == 6
constexpr auto Bad = Tune<"392/65536">;
#elif BAD_TUNE == 7
constexpr auto Bad = Tune<"(392/600)x0">;
#elif BAD_TUNE == 8
constexpr auto Bad = Tune<"P 20">;
#endif
