// The parent's screens: information, order form and farewell.
#pragma once

void InfoScreen();
void OrderForm();
void FarewellScreen();

// The keystroke read as the answer to the order form's yes/no question.
extern char AnswerKey;
