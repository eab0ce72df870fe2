// The benchmark groups, registered by the bench's main in this order.
#ifndef BENCH_BENCHES_H
#define BENCH_BENCHES_H

#include <cstddef>
#include <vector>

void register_call_benches();
// The command in both modes and the memory of its mode-1 run, on solids of
// each of these numbers of features, smallest first.
void register_command_benches(const std::vector<size_t>& sizes);

#endif
