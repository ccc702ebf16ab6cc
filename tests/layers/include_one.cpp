// Includes the one header HEADER names, compiled against one target's headers: the layer tests
// build it to show which headers a target sees.
#include HEADER

int main() { return 0; }
