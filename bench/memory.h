// What the benchmarks read of the process's memory: the bytes that the heap
// has handed out (counted by the bench's own malloc family) and the resident
// set as the kernel reports it.
#ifndef BENCH_MEMORY_H
#define BENCH_MEMORY_H

#include <cstddef>

namespace bench_memory {

// Whether the heap is counted on this platform; without it the heap figures
// below read 0.
bool heap_counted();
// Bytes handed out by malloc, calloc, realloc, the aligned forms and so
// operator new, and not yet freed (usable sizes).
size_t heap_now();
// The highest heap_now() since the last reset_heap_peak().
size_t heap_peak();
void reset_heap_peak();
// Gives free heap memory back to the system, so that the resident set shows
// what is in use.
void trim_heap();

// The resident set now, and its high-water mark (getrusage), in bytes.
size_t rss_now();
size_t rss_peak();
// Resets the high-water mark to the resident set now; false when the system
// does not allow it (the mark then keeps earlier peaks).
bool reset_rss_peak();

}  // namespace bench_memory

#endif
