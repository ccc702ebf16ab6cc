// Any bytes as the converter's input: as a photo (PNG or JPEG, with its EXIF orientation) to
// turn into a card, a letter card that keeps its face and an icon, and as a GRF to turn back
// into a PNG. Bad input must end in the converter's own error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "convert.h"
#include "worker_folder.h"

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
  // The output's name picks the slot (s1 is an icon), so each file keeps its name in a folder
  // of this worker's own.
  static const std::string png = WorkerFile("input.png"), card = WorkerFile("card.GRF"),
                           face = WorkerFile("g.GRF"), icon = WorkerFile("s1.GRF"), back = WorkerFile("back.png"),
                           grf = WorkerFile("input.GRF"), fromGrf = WorkerFile("from-grf.png");
  WriteFile(png.c_str(), data, size);
  Try([] { PngToGrf(png, card, {}); });
  Try([] { PngToGrf(png, face, {}); });
  Try([] { PngToGrf(png, icon, {}); });
  Try([] { GrfToPng(card, back); });
  WriteFile(grf.c_str(), data, size);
  Try([] { GrfToPng(grf, fromGrf); });
  return 0;
}
