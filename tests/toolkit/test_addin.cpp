// A tiny add-in: its start sets up the resource path and refuses to start when
// its first argument is "fail"; its stop empties the selection buffer, so that
// the host sees it.
#include <cstring>

#include "tk/toolkit.h"

extern "C" int user_initialize(int argc, char* argv[], char* /*version*/, char* /*build*/, ProWchar /*err_buff*/[]) {
    setup_resource_path(argc);
    if (argc > 0 && argv != nullptr && argv[0] != nullptr && std::strcmp(argv[0], "fail") == 0)
        return PRO_TK_GENERAL_ERROR;
    return PRO_TK_NO_ERROR;
}

extern "C" void user_terminate(void) { ProSelbufferClear(); }
