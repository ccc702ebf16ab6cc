// The parent's screens: information, order form and farewell.
#pragma once

void InfoScreen();
void OrderForm();
void FarewellScreen();
