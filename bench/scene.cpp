#include "scene.h"

#include <string>
#include <vector>

#include "memory.h"

namespace bench_scene {

namespace {

std::unique_ptr<Scene> current;

// Feature types beside the collected one, in turn.
constexpr int other_types[] = {1238, 917, 911};
// Item types: two of the collected kind (6), an edge and an axis.
constexpr int item_types[items_per_feature] = {6, 2, 6, 5};

void build_solid(tkhost::Host& host, ProMdl solid, size_t n) {
    int item_id = 0;
    for (size_t i = 0; i < n; ++i) {
        tkhost::Feature f;
        // Ids in the host's order but not consecutive, as a model's are after
        // edits.
        f.id = static_cast<int>(i) * 3 + 1;
        f.type = i % 4 == 0 ? collected_type : other_types[(i / 4) % 3];
        f.status = i % 16 == 5 ? PRO_FEAT_SUPPRESSED : PRO_FEAT_ACTIVE;
        f.items.reserve(items_per_feature);
        for (int t : item_types) f.items.push_back({t, ++item_id});
        host.add_feature(solid, std::move(f));
    }
}

}  // namespace

Scene& new_scene(size_t n) {
    drop_scene();
    bench_memory::trim_heap();
    size_t heap0 = bench_memory::heap_now();
    size_t rss0 = bench_memory::rss_now();

    current = std::make_unique<Scene>();
    Scene& s = *current;
    s.features = n;
    // A call log of a million-feature run would outgrow the models.
    s.host.set_logging(false);
    s.host.set_app_dir(TK_APP_DIR);
    s.solid = s.host.add_model("BLOCK", PRO_MDL_PART);
    build_solid(s.host, s.solid, n);
    s.drawing = s.host.add_model("BLOCK_DRW", PRO_MDL_DRAWING);
    s.host.add_view(s.drawing, "FRONT", s.solid);
    s.host.set_current(s.drawing);

    bench_memory::trim_heap();
    s.model_heap_bytes = bench_memory::heap_now() - heap0;
    size_t rss1 = bench_memory::rss_now();
    s.model_rss_bytes = rss1 > rss0 ? rss1 - rss0 : 0;

    s.addin.emplace(TK_ADDIN_FILE);
    tkhost::StartResult r = s.addin->start(s.host);
    if (r.status != 0) throw std::runtime_error("the add-in refused to start: status " + std::to_string(r.status));
    return s;
}

void drop_scene() { current.reset(); }

void clear_selection_buffer() {
    using clear_fn = ProError (*)(void);
    for (uint32_t i = 0; i < tkhost::Host::table_size(); ++i) {
        const tk_host_entry& e = tkhost::Host::table()[i];
        if (std::string(e.name) == "ProSelbufferClear") {
            reinterpret_cast<clear_fn>(e.fn)();
            return;
        }
    }
}

}  // namespace bench_scene
