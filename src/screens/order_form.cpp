#include "screens/screens.h"

// Not built yet: returns to the menu at once.
void OrderForm() {}
