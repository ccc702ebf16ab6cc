// The child's screens, each a procedure without arguments called from the main menu.
#pragma once

void AbcBoard();
void NumberBoard();
void ShapesLesson();
void ColorsLesson();
void SingAlongCorner();
