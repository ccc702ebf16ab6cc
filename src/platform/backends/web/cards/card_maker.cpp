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
#include "screen_shape.h"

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

// The converter's measure of the screen's pixels: how many times as tall as wide one shows.
EMSCRIPTEN_KEEPALIVE double abc_card_pixel_height() { return picture_kit::PixelHeight; }

// Whether a width x height picture is a card of cardWidth x cardRows as the screen shows it,
// zoom times: that zoom, else 0.
EMSCRIPTEN_KEEPALIVE int abc_card_shown_zoom(int width, int height, int cardWidth, int cardRows) {
  return picture_kit::ShownZoom(width, height, cardWidth, cardRows);
}

// From rgba, width x height pixels that are cardRows rows shown at zoom, the first shown row of
// each row into out (width x cardRows pixels), as the converter picks them. 0, or -1 when the
// picture is not that tall.
EMSCRIPTEN_KEEPALIVE int abc_card_pick_shown_rows(const uint8_t* rgba, int width, int height, int cardRows, int zoom,
                                                  uint8_t* out) {
  using namespace picture_kit;
  if (width <= 0 || cardRows <= 0 || zoom <= 0 || height != ShownRows(cardRows, zoom)) return -1;
  // The rows are picked whole: each pixel's four bytes go as they are.
  ColourImage shown(width, height);
  std::memcpy(shown.pixels.data(), rgba, shown.pixels.size() * sizeof(uint32_t));
  const ColourImage picked = PickShownRows(shown, cardRows, zoom);
  std::memcpy(out, picked.pixels.data(), picked.pixels.size() * sizeof(uint32_t));
  return 0;
}

}  // extern "C"
