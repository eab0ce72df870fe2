/* The interface headers are plain C: an add-in written in C includes them. */
#include "tk/handover.h"
#include "tk/toolkit.h"

int tk_header_is_c(void) { return (int)sizeof(tk_handover) + PRO_TK_NO_ERROR; }
