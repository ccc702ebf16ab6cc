// The page's card maker: a picture the browser has decoded, put on a card as abc-corner-picture
// puts it (picture-kit's card_making.h): where it goes on the card (on a letter or number card
// beside its letter, in its picture's place), then, once the browser has scaled it there, into
// the 16 screen colours on the card's face and written as that card's GRF file. Its own small
// module, loaded only when a parent picks a picture.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "card_making.h"
#include "grf.h"
#include "images.h"
#include "palette.h"
#include "screen_shape.h"

namespace {

using namespace picture_kit;

// The face of the card of that file name, when it has one and the picture is not to take the
// whole card, and the card is of the face's size.
const CardFace* FaceFor(const char* fileName, int width, int height, int whole) {
  const CardFace* face = whole ? nullptr : CardFaceOf(fileName);
  if (face == nullptr) return nullptr;
  const IndexedImage picture = FacePicture(*face);
  return picture.width == width && picture.height == height ? face : nullptr;
}

}  // namespace

extern "C" {

// Where a picture of pictureWidth x pictureHeight goes on the card fileName of width x height:
// plan[0..3] the box the browser scales it into (x, y, width, height), plan[4] the zoom at
// which it is the card as the screen shows it (its rows are then picked first), else 0.
EMSCRIPTEN_KEEPALIVE void abc_card_plan(const char* fileName, int width, int height, int fileSize, int whole,
                                        int pictureWidth, int pictureHeight, int* plan) {
  const PictureSlot slot{width, height, static_cast<std::size_t>(fileSize)};
  const CardPlan made = PlanCard(slot, FaceFor(fileName, width, height, whole), pictureWidth, pictureHeight, false);
  plan[0] = made.where.x;
  plan[1] = made.where.y;
  plan[2] = made.where.width;
  plan[3] = made.where.height;
  plan[4] = made.shownZoom;
}

// rgba: the card's width x height pixels, straight (not premultiplied) alpha, the picture drawn
// where abc_card_plan said. Writes fileSize bytes to out; 0, or -1 when the card does not fit in
// fileSize bytes.
EMSCRIPTEN_KEEPALIVE int abc_card_make(const char* fileName, int width, int height, int fileSize, int whole,
                                       int pictureWidth, int pictureHeight, const uint8_t* rgba, uint8_t* out) {
  if (width <= 0 || height <= 0 || !FitsInFile(width, height, static_cast<std::size_t>(fileSize))) return -1;
  const PictureSlot slot{width, height, static_cast<std::size_t>(fileSize)};
  const CardPlan plan = PlanCard(slot, FaceFor(fileName, width, height, whole), pictureWidth, pictureHeight, false);
  ColourImage layer(width, height);
  for (std::size_t i = 0; i < layer.pixels.size(); ++i) {
    const uint32_t a = rgba[4 * i + 3];
    const auto premultiplied = [&](std::size_t k) { return (uint32_t{rgba[4 * i + k]} * a + 127) / 255; };
    layer.pixels[i] = a << 24 | premultiplied(0) << 16 | premultiplied(1) << 8 | premultiplied(2);
  }
  const std::vector<uint8_t> file = EncodeGrf(MakeCard(plan, std::move(layer), std::nullopt), static_cast<std::size_t>(fileSize));
  std::memcpy(out, file.data(), file.size());
  return 0;
}

// From rgba, width x height pixels that are cardRows rows shown at zoom, the first shown row of
// each row into out (width x cardRows pixels), as the converter picks them. 0, or -1 when the
// picture is not that tall.
EMSCRIPTEN_KEEPALIVE int abc_card_pick_shown_rows(const uint8_t* rgba, int width, int height, int cardRows, int zoom,
                                                  uint8_t* out) {
  if (width <= 0 || cardRows <= 0 || zoom <= 0 || height != ShownRows(cardRows, zoom)) return -1;
  // The rows are picked whole: each pixel's four bytes go as they are.
  ColourImage shown(width, height);
  std::memcpy(shown.pixels.data(), rgba, shown.pixels.size() * sizeof(uint32_t));
  const ColourImage picked = PickShownRows(shown, cardRows, zoom);
  std::memcpy(out, picked.pixels.data(), picked.pixels.size() * sizeof(uint32_t));
  return 0;
}

// A card file as the screen shows it, for the panel's small pictures: shown[0..1] its width and
// height as StretchToShown makes them; with out, its pixels as RGBA into out. 0, or -1 when the
// bytes are no picture.
EMSCRIPTEN_KEEPALIVE int abc_card_shown(const uint8_t* file, int size, int* shown, uint8_t* out) {
  // The page is built without exceptions: what DecodeGrf would refuse is refused here first.
  if (size < 4) return -1;
  const int width = (file[0] | file[1] << 8) + 1, height = (file[2] | file[3] << 8) + 1;
  if (!FitsInFile(width, height, static_cast<std::size_t>(size))) return -1;
  const IndexedImage picture = StretchToShown(DecodeGrf({file, static_cast<std::size_t>(size)}));
  shown[0] = picture.width;
  shown[1] = picture.height;
  if (out != nullptr)
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      const Rgb& c = Palette[picture.pixels[i] & 15];
      out[4 * i] = c.r, out[4 * i + 1] = c.g, out[4 * i + 2] = c.b, out[4 * i + 3] = 255;
    }
  return 0;
}

}  // extern "C"
