// A program that crashes on purpose, in the way its argument names. It tells
// whether the test runner reports a crashing program as failed.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

int read_through(volatile int* p) { return *p; }

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "null";
    std::printf("canary: %s\n", mode);
    std::fflush(stdout);
    if (std::strcmp(mode, "ok") == 0) return 0;
    if (std::strcmp(mode, "abort") == 0) std::abort();
    if (std::strcmp(mode, "throw") == 0) throw std::runtime_error("canary: uncaught");
    if (std::strcmp(mode, "null") == 0) {
        volatile int* p = nullptr;
        int v = read_through(p);
        std::printf("canary: survived %d\n", v);
        return 0;
    }
    if (std::strcmp(mode, "overflow") == 0) {
        // Signed overflow: undefined, and a trap under the behaviour sanitizer.
        int v = INT_MAX - 1 + argc / 2;
        v += argc;
        std::printf("canary: survived %d\n", v);
        return 0;
    }
    std::printf("canary: unknown mode\n");
    return 0;
}
