/* What an add-in includes: the TOOLKIT types, the calls of the host, the
 * library routine it may call, and the entries it must define. */
#ifndef TK_TOOLKIT_H
#define TK_TOOLKIT_H

#include <stdarg.h>

#include "tk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The host's calls. Each is a forwarder in the add-in's library that reaches
 * the host function of the same name. */
#define TK_FN(result, name, params, args) result name params;
#define TK_FN_VA(result, name, params, args, last) result name(TK_UNPAREN params, ...);
#define TK_UNPAREN(...) __VA_ARGS__
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA

/* Builds the path of the add-in's resource directory, "text\resource" inside
 * the application directory that the host named at start, and stores it as the
 * UI resource path. The argument is not read. Returns the store's status, or a
 * failure when there is no application directory or the path is too long. */
ProError setup_resource_path(int unused);

/* The add-in's own start and stop; the library's exported entries call them. */
int user_initialize(int argc, char* argv[], char* version, char* build, ProWchar err_buff[]);
void user_terminate(void);

#ifdef __cplusplus
}
#endif

#endif
