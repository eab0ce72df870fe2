// The bench's malloc family counts the usable size of every block that the
// heap hands out, and passes each call on to the C library's allocator. The
// bench runs on one thread, so plain counters do.
#include "memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#include <cerrno>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

size_t heap_bytes = 0;
size_t heap_high = 0;

inline void* counted(void* p) {
    if (p != nullptr) {
        heap_bytes += malloc_usable_size(p);
        if (heap_bytes > heap_high) heap_high = heap_bytes;
    }
    return p;
}

inline void uncount(void* p) {
    if (p != nullptr) heap_bytes -= malloc_usable_size(p);
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return counted(__libc_malloc(size)); }

void* calloc(size_t n, size_t size) { return counted(__libc_calloc(n, size)); }

void* realloc(void* p, size_t size) {
    size_t old = p != nullptr ? malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, size);
    // A failed realloc keeps the old block; a realloc to 0 frees it.
    if (q == nullptr && (size != 0 || p == nullptr)) return nullptr;
    heap_bytes -= old;
    return counted(q);
}

void free(void* p) {
    uncount(p);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = counted(__libc_memalign(alignment, size));
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size) { return counted(__libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size)); }

void* pvalloc(size_t size) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return counted(__libc_memalign(page, (size + page - 1) / page * page));
}

}  // extern "C"

namespace bench_memory {

bool heap_counted() { return true; }
size_t heap_now() { return heap_bytes; }
size_t heap_peak() { return heap_high; }
void reset_heap_peak() { heap_high = heap_bytes; }
void trim_heap() { malloc_trim(0); }

}  // namespace bench_memory

#else

namespace bench_memory {

bool heap_counted() { return false; }
size_t heap_now() { return 0; }
size_t heap_peak() { return 0; }
void reset_heap_peak() {}
void trim_heap() {}

}  // namespace bench_memory

#endif

namespace bench_memory {

size_t rss_now() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return got == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

size_t rss_peak() {
    rusage ru{};
    if (getrusage(RUSAGE_SELF, &ru) != 0) return 0;
    return static_cast<size_t>(ru.ru_maxrss) * 1024;  // kilobytes on Linux
}

bool reset_rss_peak() {
    // "5" resets the peak resident set of the process to its present size.
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) return false;
    bool ok = std::fputs("5", f) >= 0;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace bench_memory
