// Bringing the graphics surface up: the built-in blocks registered, then the surface started.
#pragma once

// Register a built-in block, or end the run with the failure line and exit status 1.
void RegisterDriverChecked(const void* block);
void RegisterFontChecked(const void* block);

// Starts the surface in mode 1 with every drawing setting at its default, or ends the run
// with a message and exit status 1.
void StartGraphics();
