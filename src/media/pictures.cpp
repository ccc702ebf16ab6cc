#include "media/pictures.h"

int16_t PicX = 0;
int16_t PicY = 0;
std::string CardFileName;
std::string IconFileName;
