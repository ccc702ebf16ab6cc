#pragma once

[[noreturn]] void MainMenu();
void MenuChime();
