// A library with a start entry and no stop entry.
#include "tk/handover.h"

extern "C" TK_EXPORT int user_initialize_plus(const tk_handover* /*handover*/, ProWchar* /*error_text*/) {
    return PRO_TK_NO_ERROR;
}
