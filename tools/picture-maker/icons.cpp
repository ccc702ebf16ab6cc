// The ABC board's two key icons, 30 x 29, on its black strip: a microphone to sing, a no-entry sign to quit.
#include "artist.h"
#include "grf.h"
#include "palette.h"
#include "picture_slots.h"

using namespace picture_kit;

namespace {

constexpr int IconWidth = IconSlot.width;
constexpr int IconHeight = IconSlot.height;

IndexedImage Icon(Artist& artist, char32_t emoji) {
  IndexedImage image(IconWidth, IconHeight, Black);
  artist.PutEmoji(image, emoji, {{1, 1, IconWidth - 2, IconHeight - 2}});
  return image;
}

}  // namespace

std::vector<Picture> MakeIcons(Artist& artist) {
  return {
      {"s1.GRF", Icon(artist, 0x1F3A4), IconFileSize},
      {"q1.GRF", Icon(artist, 0x026D4), IconFileSize},
  };
}
