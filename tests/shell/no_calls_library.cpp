// A shared library with none of the calls the program looks up in the libraries it opens at
// run time: put in one's place, it is a library that is there but lacks what the run needs.
extern "C" int AbcNoCallsHere() { return 0; }
