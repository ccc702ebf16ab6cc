#include "convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "dither.h"
#include "grf.h"
#include "png_file.h"
#include "scale.h"
#include "screen_shape.h"
#include "platform/services/whole_file.h"

using namespace picture_kit;

namespace {

// The bytes of a picture file as the program reads them: at most a card's CardFileSize, from
// a regular file only (a FIFO or a device could keep the converter waiting, or never end).
std::vector<uint8_t> ReadPictureFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  struct stat node;
  if (fstat(fd, &node) != 0 || !S_ISREG(node.st_mode)) {
    close(fd);
    throw std::runtime_error(path + " is not a regular file");
  }
  std::vector<uint8_t> bytes(CardFileSize);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      throw std::runtime_error("cannot read " + path + ": " + std::strerror(err));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string why =
      platform::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!why.empty()) throw std::runtime_error("cannot write " + path + ": " + why);
}

}  // namespace

void PngToGrf(const std::string& pngPath, const std::string& grfPath, const ToGrfOptions& options) {
  const PictureSlot slot = options.slot.value_or(SlotForFileName(grfPath));
  if (!FitsInFile(slot.width, slot.height, slot.fileSize))
    throw std::runtime_error("a " + std::to_string(slot.width) + " x " + std::to_string(slot.height) +
                             " picture is too big: it needs " +
                             std::to_string(GrfDataSize(slot.width, slot.height)) + " bytes, and the program reads " +
                             std::to_string(slot.fileSize));
  ColourImage picture = ReadPng(pngPath);
  const Box whole{0, 0, slot.width, slot.height};
  Box where;
  if (options.raw) {
    where = FitInto(picture.width, picture.height, whole);
  } else if (const int zoom = ShownZoom(picture.width, picture.height, slot.width, slot.height); zoom > 0) {
    picture = PickShownRows(picture, slot.height, zoom);
    where = whole;
  } else {
    where = FitInto(picture.width, picture.height / PixelHeight, whole);
  }
  ColourImage layer(slot.width, slot.height);
  DrawScaled(layer, picture, where);
  IndexedImage card(slot.width, slot.height, options.background);
  DitherOnto(card, layer);
  WriteWholeFile(grfPath, EncodeGrf(card, slot.fileSize));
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
