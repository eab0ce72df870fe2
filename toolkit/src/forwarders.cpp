// One forwarder per call of the api list: it reaches the host function of the
// same name through its slot and passes the arguments and the result on.
#include <cstdarg>

#include "library.h"
#include "tk/toolkit.h"

#define TK_FN(result, name, params, args)                                              \
    extern "C" result name params {                                                    \
        using host_fn = result(*) params;                                              \
        tk_host_fn fn = tk_library::resolve(tk_library::idx_##name);                   \
        if (fn == nullptr) return static_cast<result>(tk_library::unreachable_status); \
        return reinterpret_cast<host_fn>(fn) args;                                     \
    }
#define TK_FN_VA(result, name, params, args, last)                                     \
    extern "C" result name(TK_UNPAREN params, ...) {                                   \
        using host_fn = result (*)(TK_UNPAREN params, va_list);                        \
        tk_host_fn fn = tk_library::resolve(tk_library::idx_##name);                   \
        if (fn == nullptr) return static_cast<result>(tk_library::unreachable_status); \
        va_list ap;                                                                    \
        va_start(ap, last);                                                            \
        result r = reinterpret_cast<host_fn>(fn)(TK_UNPAREN args, ap);                 \
        va_end(ap);                                                                    \
        return r;                                                                      \
    }
#include "tk/api_list.h"
