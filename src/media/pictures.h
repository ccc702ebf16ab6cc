// Picture files (.GRF) and where they go: set PicX and PicY, put the name in CardFileName or
// IconFileName, then call the loader, which reads, draws at (PicX, PicY) and frees at once.
#pragma once

#include <cstdint>
#include <string>

extern int16_t PicX;
extern int16_t PicY;
extern std::string CardFileName;
extern std::string IconFileName;

void LoadCardPicture(std::string name);
void LoadIconPicture(std::string name);
