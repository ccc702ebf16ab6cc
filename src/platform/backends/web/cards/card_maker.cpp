// The page's card maker: a picture the browser has decoded and scaled to a card's size, put
// into the 16 screen colours and written as that card's GRF file, by the same dithering and
// encoding as abc-corner-picture. Its own small module, loaded only when a parent picks a PNG.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dither.h"
#include "grf.h"
#include "images.h"

extern "C" {

// rgba: width x height pixels, straight (not premultiplied) alpha. Writes fileSize bytes to
// out; 0, or -1 when the picture does not fit in fileSize bytes.
EMSCRIPTEN_KEEPALIVE int abc_card_from_rgba(const uint8_t* rgba, int width, int height, int fileSize, uint8_t* out) {
  using namespace picture_kit;
  if (width <= 0 || height <= 0 || !FitsInFile(width, height, static_cast<std::size_t>(fileSize))) return -1;
  ColourImage layer(width, height);
  for (std::size_t i = 0; i < layer.pixels.size(); ++i) {
    const uint32_t a = rgba[4 * i + 3];
    const auto premultiplied = [&](std::size_t k) { return (uint32_t{rgba[4 * i + k]} * a + 127) / 255; };
    layer.pixels[i] = a << 24 | premultiplied(0) << 16 | premultiplied(1) << 8 | premultiplied(2);
  }
  IndexedImage card(width, height, 0);
  DitherOnto(card, layer);
  const std::vector<uint8_t> file = EncodeGrf(card, static_cast<std::size_t>(fileSize));
  std::memcpy(out, file.data(), file.size());
  return 0;
}

}  // extern "C"
