// Any bytes as the converter's input: as a PNG to turn into a card and an icon, and as a GRF
// to turn back into a PNG. Bad input must end in the converter's own error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "convert.h"

namespace {

void WriteFile(const char* path, const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
}

template <typename Conversion>
void Try(Conversion convert) {
  try {
    convert();
  } catch (const std::runtime_error&) {
    // a clear refusal is the right answer to bad input
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFile("input.png", data, size);
  Try([] { PngToGrf("input.png", "card.GRF", {}); });
  Try([] { PngToGrf("input.png", "s1.GRF", {}); });
  Try([] { GrfToPng("card.GRF", "back.png"); });
  WriteFile("input.GRF", data, size);
  Try([] { GrfToPng("input.GRF", "from-grf.png"); });
  return 0;
}
