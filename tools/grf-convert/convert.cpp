/*
 * Turns a picture into a GRF card, and a GRF file back into a PNG. Towards GRF, the slot is
 * settled first, PlanCard decides where the picture goes, the picture is scaled onto a layer of
 * the card's size, and MakeCard puts that layer into the 16 colours. The way back decodes the
 * block and, unless raw, stretches its rows. Both directions write their output as the last step,
 * and failures leave as exceptions.
 */
#include "convert.h"

#include <stdexcept>
#include <vector>

#include "card_making.h"
#include "grf.h"
#include "picture_file.h"
#include "png_file.h"
#include "regular_file.h"
#include "scale.h"
#include "screen_shape.h"
#include "platform/services/whole_file.h"

using namespace picture_kit;

namespace {

// The bytes of a picture file as the program reads them: at most a card's CardFileSize, from
// a regular file only (a FIFO or a device could keep the converter waiting, or never end).
std::vector<uint8_t> ReadPictureFile(const std::string& path) { return ReadRegularFile(path, CardFileSize); }

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string why =
      platform::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!why.empty()) throw std::runtime_error("cannot write " + path + ": " + why);
}

}  // namespace

void PngToGrf(const std::string& pngPath, const std::string& grfPath, const ToGrfOptions& options) {
  const PictureSlot slot = options.slot.value_or(SlotForFileName(grfPath));
  // Checked before the picture is opened, so an impossible size is reported without any reading or
  // scaling.
  if (!FitsInFile(slot.width, slot.height, slot.fileSize))
    throw std::runtime_error("a " + std::to_string(slot.width) + " x " + std::to_string(slot.height) +
                             " picture is too big: it needs " +
                             std::to_string(GrfDataSize(slot.width, slot.height)) + " bytes, and the program reads " +
                             std::to_string(slot.fileSize));
  ColourImage picture = ReadPicture(pngPath);
  // An explicit slot drops the face even for a name like a.GRF: a face has its own card's size,
  // and DitherOnto throws when layer and canvas differ in size.
  const CardFace* face = options.whole || options.slot ? nullptr : CardFaceOf(grfPath);
  const CardPlan plan = PlanCard(slot, face, picture.width, picture.height, options.raw);
  // The plan was made from the picture's size before this step; its place is then the whole card.
  if (plan.shownZoom > 0) picture = PickShownRows(picture, slot.height, plan.shownZoom);
  ColourImage layer(slot.width, slot.height);
  DrawScaled(layer, picture, plan.where);
  WriteWholeFile(grfPath, EncodeGrf(MakeCard(plan, std::move(layer), options.background), slot.fileSize));
}

void GrfToPng(const std::string& grfPath, const std::string& pngPath, bool raw) {
  const std::vector<uint8_t> bytes = ReadPictureFile(grfPath);
  if (LooksLikePng(grfPath)) throw std::runtime_error(grfPath + " is a PNG file, not a GRF picture");
  IndexedImage picture;
  try {
    picture = DecodeGrf(bytes);
  } catch (const GrfError& e) {
    throw std::runtime_error(grfPath + " is not a GRF picture: " + e.what());
  }
  WritePng(pngPath, raw ? picture : StretchToShown(picture));
}
