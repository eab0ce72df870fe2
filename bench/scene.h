// A host with a generated solid shown in the first view of the current
// drawing, and the staged add-in loaded and started in it.
#ifndef BENCH_SCENE_H
#define BENCH_SCENE_H

#include <cstddef>
#include <memory>
#include <optional>

#include "tkhost/host.h"
#include "tkhost/loader.h"

namespace bench_scene {

// The generated solid: a quarter of its features have the type that the
// command collects by default; each feature has this many geometry items, of
// which `collected_items` are of the item type that mode 1 collects.
constexpr int collected_type = 955;
constexpr int items_per_feature = 4;
constexpr int collected_items = 2;

// What the command finds in a solid of n features.
inline size_t matching_features(size_t n) { return (n + 3) / 4; }

struct Scene {
    size_t features = 0;
    tkhost::Host host;
    ProMdl solid = nullptr;
    ProMdl drawing = nullptr;
    // Heap bytes that the models hold, and the resident set they added.
    size_t model_heap_bytes = 0;
    size_t model_rss_bytes = 0;
    // Declared after the host: stopped and unloaded before the host goes.
    std::optional<tkhost::Addin> addin;
};

// A new scene of n features in place of the one before, so that each
// benchmark meets a host as it is after loading the model. Throws what the
// host or loader throws.
Scene& new_scene(size_t n);
// Ends the scene, if any: the add-in stopped, the host gone.
void drop_scene();

// Empties the host's selection buffer, as the host's own call does.
void clear_selection_buffer();

}  // namespace bench_scene

#endif
