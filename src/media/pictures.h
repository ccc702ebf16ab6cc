// Picture files (.GRF) and where they go: set PicX and PicY, put the name in CardFileName or
// IconFileName, then call the loader with that name; it reads, draws at (PicX, PicY) and frees
// at once. ShowCardPicture and ShowIconPicture are that calling order, the one way callers use.
#pragma once

#include <cstdint>
#include <string>

extern int16_t PicX;
extern int16_t PicY;
extern std::string CardFileName;
extern std::string IconFileName;

void LoadCardPicture(std::string name);
void LoadIconPicture(std::string name);

// Sets PicX and PicY, puts the name in CardFileName (IconFileName) and loads it from there.
void ShowCardPicture(int16_t x, int16_t y, const char* name);
void ShowIconPicture(int16_t x, int16_t y, const char* name);

// Lets go of a load that a runtime error cut short (its file and its block), for a program
// that starts again after the error.
void DropCutShortPictureLoad();
