// Start-up, the splash and the one routine that brings the graphics surface up.
#pragma once

// Register a built-in block, or end the run with the failure line and exit status 1.
void RegisterDriverChecked(const void* block);
void RegisterFontChecked(const void* block);

// Starts the surface in mode 1 with every drawing setting at its default, or ends the run
// with a message and exit status 1.
void StartGraphics();
void SplashScreen();
// The whole program: start-up, the splash, then the main menu, which ends the run itself.
[[noreturn]] void RunProgram();
