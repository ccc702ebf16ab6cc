#include "convert.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "card_making.h"
#include "grf.h"
#include "picture_file.h"
#include "png_file.h"
#include "scale.h"
#include "screen_shape.h"

using namespace picture_kit;

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void PngToGrf(const std::string& pngPath, const std::string& grfPath, const ToGrfOptions& options) {
  const PictureSlot slot = options.slot.value_or(SlotForFileName(grfPath));
  if (!FitsInFile(slot.width, slot.height, slot.fileSize))
    throw std::runtime_error("a " + std::to_string(slot.width) + " x " + std::to_string(slot.height) +
                             " picture is too big: it needs " +
                             std::to_string(GrfDataSize(slot.width, slot.height)) + " bytes, and the program reads " +
                             std::to_string(slot.fileSize));
  ColourImage picture = ReadPicture(pngPath);
  const CardFace* face = options.whole || options.slot ? nullptr : CardFaceOf(grfPath);
  const CardPlan plan = PlanCard(slot, face, picture.width, picture.height, options.raw);
  if (plan.shownZoom > 0) picture = PickShownRows(picture, slot.height, plan.shownZoom);
  ColourImage layer(slot.width, slot.height);
  DrawScaled(layer, picture, plan.where);
  WriteWholeFile(grfPath, EncodeGrf(MakeCard(plan, std::move(layer), options.background), slot.fileSize));
}

void GrfToPng(const std::string& grfPath, const std::string& pngPath, bool raw) {
  const std::vector<uint8_t> bytes = ReadWholeFile(grfPath);
  if (LooksLikePng(grfPath)) throw std::runtime_error(grfPath + " is a PNG file, not a GRF picture");
  IndexedImage picture;
  try {
    picture = DecodeGrf(bytes);
  } catch (const GrfError& e) {
    throw std::runtime_error(grfPath + " is not a GRF picture: " + e.what());
  }
  WritePng(pngPath, raw ? picture : StretchToShown(picture));
}
