#pragma once

[[noreturn]] void MainMenu();
// One pass's drawing: the panel, its outlines, the entries and their letters.
void DrawMenu();
void MenuChime();
