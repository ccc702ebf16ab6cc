// How a picture becomes a card, the same for abc-corner-picture and the page's card maker: where
// the picture goes, and putting it on the card in the 16 colours. Reading the picture and scaling
// it are theirs (libpng, libjpeg and pixman; the browser).
#pragma once

#include <optional>

#include "boxes.h"
#include "card_faces.h"
#include "images.h"
#include "picture_slots.h"

namespace picture_kit {

struct CardPlan {
  int width = 0;                    // the card
  int height = 0;
  const CardFace* face = nullptr;   // the face the picture goes on; null: the picture is the whole card
  Box where;                        // where the picture goes, scaled to fill it
  int shownZoom = 0;                // over 0: the picture is the card as the screen shows it, at
                                    // that zoom; its rows are picked back (PickShownRows) first
  bool photo = false;               // a picture scaled to fit: smoothed before it goes into the 16
};

// The plan for a picture of pictureWidth x pictureHeight going on a card of the slot's size, on
// face when there is one. A picture that is already a whole card is taken whole, pixel for
// pixel: the card as the screen shows it (each row shown as StretchToShown does, at 1, 2, 3...
// times), or with raw a card of the slot's size at 1, 2, 3... times. Any other picture is fitted
// into the face's picture box, or the whole card without a face, its proportions kept as the
// screen shows them (squeezed to 350/480 of its height; with raw a pixel is a card pixel),
// centred.
CardPlan PlanCard(PictureSlot slot, const CardFace* face, int pictureWidth, int pictureHeight, bool raw);

// The card: layer (the card's size, the picture drawn at plan.where) put into the 16 colours on
// the face, or on a card of the background colour. With a face, a background given fills the
// picture box first. A photo is smoothed first (SmoothPhoto).
IndexedImage MakeCard(const CardPlan& plan, ColourImage layer, std::optional<uint8_t> background);

// A gentle smoothing of the picture in box, so that a photo's grain does not break a smooth area
// into scattered dots of the 16: each opaque pixel becomes the mean of those around it (and
// itself) whose colour lies near its own, so an edge between areas stays as sharp as it was.
void SmoothPhoto(ColourImage& layer, Box box);

}  // namespace picture_kit
