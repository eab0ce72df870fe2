// The bench: the call benchmarks, then the command and its memory on solids
// from 1,000 to 1,000,000 features. After the usual report it prints the
// figures to compare: the forwarder's ratio, the time per feature at the
// largest size against that at 10,000, and the peak memory against the model.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "benches.h"
#include "scene.h"

namespace {

// A run's name without what the library appends for its settings
// ("/min_time:3.000", "/iterations:1", "/manual_time").
std::string base_name(const std::string& full) {
    std::string out;
    size_t start = 0;
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(start, end - start);
        if (part.find(':') == std::string::npos && part != "manual_time" && part != "real_time")
            out += (out.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return out;
}

// Keeps every run's counters, by the run's name, beside the console report.
class Collecting : public benchmark::ConsoleReporter {
public:
    explicit Collecting(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) ++errors;
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            std::string name = base_name(r.run_name.str());
            for (const auto& [key, counter] : r.counters) figures[name][key] = counter.value;
        }
    }
    std::map<std::string, std::map<std::string, double>> figures;
    int errors = 0;

    const double* get(const std::string& run, const std::string& key) const {
        auto r = figures.find(run);
        if (r == figures.end()) return nullptr;
        auto c = r->second.find(key);
        return c == r->second.end() ? nullptr : &c->second;
    }
};

void summary(const Collecting& c, const std::vector<size_t>& sizes) {
    if (c.figures.empty()) return;
    std::printf("\nFigures\n");
    for (const char* call : {"ProArraySizeGet", "ProMdlTypeGet", "empty_host_function"}) {
        std::string run = std::string("call/") + call;
        const double* ratio = c.get(run, "ratio");
        if (ratio == nullptr) continue;
        std::printf("  forwarded/direct, %-20s %.3f  (%.2f ns against %.2f ns)%s\n", call, *ratio,
                    *c.get(run, "forwarded_ns"), *c.get(run, "direct_ns"),
                    std::string(call) == "empty_host_function" ? "" : *ratio <= 1.2 ? "  target 1.2: met"
                                                                                     : "  target 1.2: missed");
    }
    for (int mode : {0, 1}) {
        std::string base = "command/mode" + std::to_string(mode) + "/";
        const double* at_10k = c.get(base + "10000", "ns_per_feature");
        for (size_t n : sizes) {
            const double* ns = c.get(base + std::to_string(n), "ns_per_feature");
            if (ns == nullptr) continue;
            std::printf("  mode %d, %8zu features: %8.1f ns per feature (first pick %.1f)", mode, n, *ns,
                        *c.get(base + std::to_string(n), "first_ns_per_feature"));
            if (at_10k != nullptr && n > 10000)
                std::printf("  (%.2f of that at 10000%s)", *ns / *at_10k,
                            n == 1000000 ? (*ns / *at_10k <= 1.5 ? "; target 1.5: met" : "; target 1.5: missed") : "");
            std::printf("\n");
        }
    }
    for (size_t n : sizes) {
        std::string run = "memory/mode1/" + std::to_string(n);
        const double* model = c.get(run, "model_MiB");
        if (model == nullptr) continue;
        std::printf("  mode 1, %8zu features: model %.2f MiB heap (%.2f MiB resident); run peak %.2f MiB heap "
                    "(%.2f of the model), %.2f MiB kept in the buffer",
                    n, *model, *c.get(run, "model_rss_MiB"), *c.get(run, "run_peak_MiB"),
                    *c.get(run, "peak_per_model"), *c.get(run, "run_kept_MiB"));
        if (const double* rss = c.get(run, "run_rss_peak_MiB")) std::printf("; resident peak +%.2f MiB", *rss);
        std::printf("\n");
    }
}

}  // namespace

// Colour as the console reporter would choose it: on a terminal, unless
// --benchmark_color says otherwise.
benchmark::ConsoleReporter::OutputOptions console_options(int argc, char** argv) {
    bool colour = isatty(STDOUT_FILENO) != 0;
    const std::string flag = "--benchmark_color=";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind(flag, 0) != 0) continue;
        std::string v = a.substr(flag.size());
        colour = v == "true" || v == "yes" || v == "1" || (v == "auto" && isatty(STDOUT_FILENO) != 0);
    }
    int options = benchmark::ConsoleReporter::OO_Tabular;
    if (colour) options |= benchmark::ConsoleReporter::OO_Color;
    return static_cast<benchmark::ConsoleReporter::OutputOptions>(options);
}

int main(int argc, char** argv) {
    const benchmark::ConsoleReporter::OutputOptions options = console_options(argc, argv);
    const std::vector<size_t> sizes = {1000, 10000, 100000, 1000000};
    register_call_benches();
    register_command_benches(sizes);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collecting reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench_scene::drop_scene();
    summary(reporter, sizes);
    benchmark::Shutdown();
    // A benchmark that could not run (the add-in not loaded, the buffer not
    // as expected) fails the bench, so that a smoke run shows it.
    return reporter.errors == 0 ? 0 : 1;
}
