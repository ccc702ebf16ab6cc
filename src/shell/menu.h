#pragma once

[[noreturn]] void MainMenu();
// One pass's drawing: the panel, its outlines, the entries and their letters.
void DrawMenu();
void MenuChime();
// The menu's quick exit (=): graphics closed, the run ended with status 0. Closing the window
// takes it too.
[[noreturn]] void QuickExit();
