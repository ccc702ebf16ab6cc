/*
 * Draws a picture from its file through one file variable and one heap block, used for each load
 * in turn. Both live outside LoadPicture so that DropCutShortPictureLoad can still reach them when
 * an error stops a load midway.
 */
#include "media/pictures.h"

#include <span>

#include "platform/platform.h"

int16_t PicX = 0;
int16_t PicY = 0;
std::string CardFileName;
std::string IconFileName;

namespace {

ByteFile PictureFile;
uint8_t* PictureBuffer = nullptr;
uint16_t PictureSize = 0;

// One load: open, read the loader's byte count into a fresh block, close, draw, free.
void LoadPicture(const std::string& name, int x1, int y1, int x2, int y2) {
  std::string fileName = name;
  OpenForReading(PictureFile, fileName, platform::ErrorSite::PictureOpen);
  // The corners, not the file's length, decide how many bytes are read.
  PictureSize = static_cast<uint16_t>(ImageSize(x1, y1, x2, y2));
  PictureBuffer = static_cast<uint8_t*>(GetMem(PictureSize, platform::ErrorSite::PictureBlock));
  BlockRead(PictureFile, PictureBuffer, PictureSize, platform::ErrorSite::PictureRead);
  CloseFile(PictureFile, platform::ErrorSite::PictureClose);
  PutImage(PicX, PicY, std::span<const uint8_t>(PictureBuffer, PictureSize), CopyPut);
  FreeMem(PictureBuffer, PictureSize);
  // Leaves no pointer to the freed block for DropCutShortPictureLoad to free again.
  PictureBuffer = nullptr;
}

}  // namespace

void DropCutShortPictureLoad() {
  if (PictureFile.fd >= 0) CloseFile(PictureFile, platform::ErrorSite::PictureDropped);
  FreeMem(PictureBuffer, PictureSize);
  PictureBuffer = nullptr;
}

// The corners only give a size, 64 by 95 pixels (65 - 2 + 1, 98 - 4 + 1); PicX and PicY give the
// place.
void LoadCardPicture(std::string name) { LoadPicture(name, 2, 4, 65, 98); }

void LoadIconPicture(std::string name) { LoadPicture(name, 0, 0, 29, 28); }

void ShowCardPicture(int16_t x, int16_t y, const char* name) {
  PicX = x;
  PicY = y;
  CardFileName = name;
  LoadCardPicture(CardFileName);
}

void ShowIconPicture(int16_t x, int16_t y, const char* name) {
  PicX = x;
  PicY = y;
  IconFileName = name;
  LoadIconPicture(IconFileName);
}
