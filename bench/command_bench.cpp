// The command picked on the drawing of a generated solid, in mode 0 and in
// mode 1: its time per feature, and the memory that a mode-1 run takes
// beside the model's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <string>

#include "benches.h"
#include "memory.h"
#include "scene.h"

namespace {

using bench_scene::Scene;

constexpr double mib = 1024.0 * 1024.0;

// The selections that a run in this mode leaves in the buffer.
size_t expected_selections(size_t n, int mode) {
    size_t m = bench_scene::matching_features(n);
    return mode == 0 ? m : m * bench_scene::collected_items;
}

// One pick of the command with these answers; false (and the benchmark
// skipped) unless the command ran and succeeded.
bool pick(benchmark::State& state, Scene& s, int mode) {
    s.host.set_answers({std::to_string(bench_scene::collected_type), std::to_string(mode)});
    tkhost::PickResult r = s.host.pick("TOOLS", "TEST");
    if (!r.ran) {
        state.SkipWithError(("the command did not run: " + r.reason).c_str());
        return false;
    }
    if (r.status != PRO_TK_NO_ERROR) {
        state.SkipWithError(("the command returned " + std::to_string(r.status)).c_str());
        return false;
    }
    return true;
}

// False (and the benchmark skipped) unless the buffer holds what a run in
// this mode collects.
bool buffer_filled(benchmark::State& state, Scene& s, int mode) {
    if (s.host.selection_buffer().size() == expected_selections(s.features, mode)) return true;
    state.SkipWithError("the selection buffer does not hold what the command should collect");
    return false;
}

Scene* scene_for(benchmark::State& state, size_t n) {
    try {
        return &bench_scene::new_scene(n);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// Each timed run starts from an empty buffer; emptying the previous run's
// selections is not timed. The first pick on the new scene, which also grows
// the host's tables of selections, is timed apart and checked.
void bm_command(benchmark::State& state, size_t n, int mode) {
    Scene* s = scene_for(state, n);
    if (s == nullptr) return;
    using clock = std::chrono::steady_clock;
    bench_scene::clear_selection_buffer();
    auto w0 = clock::now();
    bool ok = pick(state, *s, mode);
    auto w1 = clock::now();
    if (!ok || !buffer_filled(state, *s, mode)) return;
    clock::duration total{};
    for (auto _ : state) {
        bench_scene::clear_selection_buffer();
        auto t0 = clock::now();
        ok = pick(state, *s, mode);
        auto t1 = clock::now();
        if (!ok) return;
        total += t1 - t0;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    bench_scene::clear_selection_buffer();
    double nd = static_cast<double>(n);
    double ns = std::chrono::duration<double, std::nano>(total).count();
    state.counters["ns_per_feature"] = ns / (static_cast<double>(state.iterations()) * nd);
    state.counters["first_ns_per_feature"] = std::chrono::duration<double, std::nano>(w1 - w0).count() / nd;
    state.counters["features"] = nd;
    state.counters["selections"] = static_cast<double>(expected_selections(n, mode));
}

// The first mode-1 run on a new scene: the heap's peak and the resident set's
// peak over what was in use before it, against the model's own size.
void bm_memory(benchmark::State& state, size_t n) {
    Scene* s = scene_for(state, n);
    if (s == nullptr) return;
    for (auto _ : state) {
        bench_scene::clear_selection_buffer();
        bench_memory::trim_heap();
        size_t heap0 = bench_memory::heap_now();
        size_t rss0 = bench_memory::rss_now();
        bench_memory::reset_heap_peak();
        bool rss_reset = bench_memory::reset_rss_peak();
        if (!pick(state, *s, 1)) return;
        size_t heap_peak = bench_memory::heap_peak() - heap0;
        size_t heap_kept = bench_memory::heap_now() - heap0;
        size_t rss_peak = bench_memory::rss_peak();
        if (!buffer_filled(state, *s, 1)) return;
        bench_scene::clear_selection_buffer();

        state.counters["model_MiB"] = static_cast<double>(s->model_heap_bytes) / mib;
        state.counters["run_peak_MiB"] = static_cast<double>(heap_peak) / mib;
        state.counters["run_kept_MiB"] = static_cast<double>(heap_kept) / mib;
        state.counters["peak_per_model"] =
            s->model_heap_bytes > 0 ? static_cast<double>(heap_peak) / static_cast<double>(s->model_heap_bytes) : 0;
        state.counters["model_rss_MiB"] = static_cast<double>(s->model_rss_bytes) / mib;
        // Without a reset the mark holds earlier peaks: no figure for the run.
        if (rss_reset)
            state.counters["run_rss_peak_MiB"] = rss_peak > rss0 ? static_cast<double>(rss_peak - rss0) / mib : 0;
    }
}

}  // namespace

void register_command_benches(const std::vector<size_t>& sizes) {
    for (size_t n : sizes) {
        std::string suffix = "/" + std::to_string(n);
        for (int mode : {0, 1}) {
            auto* b = benchmark::RegisterBenchmark(("command/mode" + std::to_string(mode) + suffix).c_str(),
                                                   [n, mode](benchmark::State& st) { bm_command(st, n, mode); });
            b->UseManualTime()->Unit(benchmark::kMillisecond);
            // A run of a million features takes about a second: a few of them.
            if (n >= 1000000) b->MinTime(3.0);
        }
        benchmark::RegisterBenchmark(("memory/mode1" + suffix).c_str(), [n](benchmark::State& st) { bm_memory(st, n); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}
