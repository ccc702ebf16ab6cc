#include "activities/activities.h"

// Not built yet: returns to the menu at once.
void AbcBoard() {}
