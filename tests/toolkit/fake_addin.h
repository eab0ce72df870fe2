// The start and stop of the add-in that the library test program plays: they
// record what the library hands on.
#ifndef FAKE_ADDIN_H
#define FAKE_ADDIN_H

#include <string>
#include <vector>

#include "tk/toolkit.h"

struct FakeAddin {
    int starts = 0;
    int stops = 0;
    int argc = -1;
    char** argv = nullptr;
    const char* version_ptr = nullptr;
    std::string version;
    const char* build = nullptr;
    ProWchar* err_buff = nullptr;
    int result = PRO_TK_NO_ERROR;  // what the next start returns
    bool setup_resource_path = false;  // whether the start calls it
    ProError resource_path_status = 1;
};

extern FakeAddin fake_addin;

#endif
