// Putting true-colour pictures into the 16 screen colours.
#pragma once

#include "images.h"

namespace picture_kit {

// Puts layer (the canvas's size) onto canvas in the 16 colours. A layer pixel at least half
// opaque replaces the canvas pixel under it: an opaque one blended over it, one of the outline
// (partly transparent) in its own colour, so the outline is hard, with no ring of mixed dots;
// the rest of the canvas stays as it is.
//
// Where the layer is flat (most of the pixels around a pixel have nearly its colour), and on
// its outline, a pixel takes one colour of the 16 (AreaColour), so a pale area shows as a
// solid colour. The rest (shading, the edges inside the picture, small detail) is mixed from
// the 16 by Floyd-Steinberg error diffusion along serpentine rows; no error spreads into flat
// pixels or into the canvas outside the layer, so both keep clean edges.
//
// A photo's colours seldom stand still, so there a pixel is flat also when the pixels around it
// all lie nearest the same one of the 16, and takes that one; only where they change from one of
// the 16 to another is it mixed, so a smooth area shows in one colour and shading as a blend of
// the colours it lies between. A photo's mixing carries on only part of each pixel's error.
enum class Drawing { Artwork, Photo };
void DitherOnto(IndexedImage& canvas, const ColourImage& layer, Drawing drawing = Drawing::Artwork);

}  // namespace picture_kit
