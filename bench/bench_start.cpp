// The start and stop that the add-in-side library linked into the bench calls:
// the add-in of the call benchmarks needs no command, only the started library.
#include "tk/toolkit.h"

extern "C" int user_initialize(int, char*[], char*, char*, ProWchar[]) { return PRO_TK_NO_ERROR; }

extern "C" void user_terminate(void) {}
