// A forwarded call after its first against a direct call of the same host
// function through a pointer from the host's table. Both are timed in
// alternating batches within one benchmark, so that the ratio compares like
// with like.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "benches.h"
#include "scene.h"
#include "tk/handover.h"
#include "tk/toolkit.h"
#include "tkhost/host.h"
#include "tkhost/loader.h"

extern "C" int user_initialize_plus(const tk_handover* handover, ProWchar* error_text);
extern "C" void user_terminate_plus(void);

namespace {

constexpr int batch = 4096;

// A host function that does nothing but answer: what is left of a call's
// cost is the calling itself.
ProError empty_size_get(ProArray, int* p_size) {
    *p_size = 1;
    return PRO_TK_NO_ERROR;
}

tk_host_fn find_entry(const std::vector<tk_host_entry>& table, const char* name) {
    for (const tk_host_entry& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    throw std::runtime_error(std::string("the host's table lacks ") + name);
}

// A host with an array and a part, and the bench's own copy of the add-in-side
// library started on the given table.
struct Rig {
    explicit Rig(std::vector<tk_host_entry> entries) : table(std::move(entries)) {
        host.set_logging(false);
        part = host.add_model("PART", PRO_MDL_PART);
        host.array_alloc(3, sizeof(int), 1, &array, tkhost::ArrayOwner::host);
        tk_handover h = tkhost::make_handover(table.data(), static_cast<uint32_t>(table.size()));
        ProWchar err[TK_ERROR_TEXT_SIZE] = {};
        if (user_initialize_plus(&h, err) != PRO_TK_NO_ERROR) throw std::runtime_error("the library refused to start");
    }
    ~Rig() {
        user_terminate_plus();
        host.array_free(&array, tkhost::ArrayOwner::host);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    std::vector<tk_host_entry> table;
    tkhost::Host host;
    ProMdl part = nullptr;
    ProArray array = nullptr;
};

std::vector<tk_host_entry> host_table() {
    return {tkhost::Host::table(), tkhost::Host::table() + tkhost::Host::table_size()};
}

// Times `batch` calls of each kind in turn, the order swapped every
// iteration, and reports the mean time of each call and their ratio.
template <class Direct, class Forwarded>
void time_pair(benchmark::State& state, Direct direct, Forwarded forwarded) {
    using clock = std::chrono::steady_clock;
    // The first forwarded call looks the host function up; it is not timed.
    forwarded();
    clock::duration t_direct{};
    clock::duration t_forwarded{};
    bool direct_first = true;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            bool run_direct = (round == 0) == direct_first;
            auto t0 = clock::now();
            if (run_direct)
                for (int k = 0; k < batch; ++k) direct();
            else
                for (int k = 0; k < batch; ++k) forwarded();
            auto t1 = clock::now();
            (run_direct ? t_direct : t_forwarded) += t1 - t0;
        }
        direct_first = !direct_first;
    }
    double calls = static_cast<double>(state.iterations()) * batch;
    double direct_ns = std::chrono::duration<double, std::nano>(t_direct).count() / calls;
    double forwarded_ns = std::chrono::duration<double, std::nano>(t_forwarded).count() / calls;
    state.counters["direct_ns"] = direct_ns;
    state.counters["forwarded_ns"] = forwarded_ns;
    state.counters["ratio"] = direct_ns > 0 ? forwarded_ns / direct_ns : 0;
}

void bm_array_size_get(benchmark::State& state) {
    bench_scene::drop_scene();  // one active host at a time
    std::vector<tk_host_entry> table = host_table();
    Rig rig(table);
    auto fn = reinterpret_cast<ProError (*)(ProArray, int*)>(find_entry(table, "ProArraySizeGet"));
    ProArray array = rig.array;
    int size = 0;
    time_pair(
        state,
        [&] {
            benchmark::DoNotOptimize(fn);
            benchmark::DoNotOptimize(fn(array, &size));
        },
        [&] { benchmark::DoNotOptimize(ProArraySizeGet(array, &size)); });
    if (size != 3) state.SkipWithError("ProArraySizeGet did not give the array's size");
}

void bm_mdl_type_get(benchmark::State& state) {
    bench_scene::drop_scene();
    std::vector<tk_host_entry> table = host_table();
    Rig rig(table);
    auto fn = reinterpret_cast<ProError (*)(ProMdl, ProMdlType*)>(find_entry(table, "ProMdlTypeGet"));
    ProMdl part = rig.part;
    ProMdlType type = 0;
    time_pair(
        state,
        [&] {
            benchmark::DoNotOptimize(fn);
            benchmark::DoNotOptimize(fn(part, &type));
        },
        [&] { benchmark::DoNotOptimize(ProMdlTypeGet(part, &type)); });
    if (type != PRO_MDL_PART) state.SkipWithError("ProMdlTypeGet did not give the part's type");
}

void bm_empty_host_function(benchmark::State& state) {
    bench_scene::drop_scene();
    std::vector<tk_host_entry> table = host_table();
    for (tk_host_entry& e : table)
        if (std::strcmp(e.name, "ProArraySizeGet") == 0) e.fn = reinterpret_cast<tk_host_fn>(&empty_size_get);
    Rig rig(table);
    auto fn = &empty_size_get;
    ProArray array = rig.array;
    int size = 0;
    time_pair(
        state,
        [&] {
            benchmark::DoNotOptimize(fn);
            benchmark::DoNotOptimize(fn(array, &size));
        },
        [&] { benchmark::DoNotOptimize(ProArraySizeGet(array, &size)); });
    if (size != 1) state.SkipWithError("the forwarder did not reach the empty host function");
}

}  // namespace

void register_call_benches() {
    benchmark::RegisterBenchmark("call/ProArraySizeGet", bm_array_size_get);
    benchmark::RegisterBenchmark("call/ProMdlTypeGet", bm_mdl_type_get);
    benchmark::RegisterBenchmark("call/empty_host_function", bm_empty_host_function);
}
