// "ONE - TWO, BUCKLE MY SHOE": five cards, lyrics and tune lines, drawn in view on the number board.
#pragma once

// Draws on the active page and plays the rhyme's tune line by line; reads no keys.
void CountingRhyme();
