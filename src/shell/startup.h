// Start-up and the splash.
#pragma once

void SplashScreen();
// The whole program: start-up, the splash, then the main menu, which ends the run itself.
[[noreturn]] void RunProgram();
