#include "fake_addin.h"

FakeAddin fake_addin;

extern "C" int user_initialize(int argc, char* argv[], char* version, char* build, ProWchar err_buff[]) {
    FakeAddin& f = fake_addin;
    ++f.starts;
    f.argc = argc;
    f.argv = argv;
    f.version_ptr = version;
    f.version = version != nullptr ? version : "<null>";
    f.build = build;
    f.err_buff = err_buff;
    if (f.setup_resource_path) f.resource_path_status = setup_resource_path(argc);
    return f.result;
}

extern "C" void user_terminate(void) { ++fake_addin.stops; }
