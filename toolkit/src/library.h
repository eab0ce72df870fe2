// State of the add-in-side library: the host's table as recorded at start, the
// forwarders' slots and the application directory.
#ifndef TK_LIBRARY_H
#define TK_LIBRARY_H

#include "tk/handover.h"

namespace tk_library {

// One index per call of the api list, in its order.
enum CallIndex : int {
#define TK_FN(result, name, params, args) idx_##name,
#define TK_FN_VA(result, name, params, args, last) idx_##name,
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA
    call_count
};

// Status of a call whose host function cannot be reached: the table lacks it,
// or the add-in is not started.
constexpr ProError unreachable_status = PRO_TK_NOT_IMPLEMENTED;

// A resolved slot holds the host function; an empty one is looked up once.
extern tk_host_fn slots[call_count];
tk_host_fn resolve_slow(CallIndex idx);

inline tk_host_fn resolve(CallIndex idx) {
    tk_host_fn fn = slots[idx];
    return fn != nullptr ? fn : resolve_slow(idx);
}

void bind(const tk_host_entry* entries, uint32_t count);
void unbind();

// The application directory named at start; null when none was named or it
// was too long to record (then app_dir_too_long() says so).
const char* app_dir();
bool app_dir_too_long();
bool set_app_dir(const char* dir);

}  // namespace tk_library

#endif
