// The scene every round of the sweep starts from, and what the command
// collects from it for given answers.
//
//   BRACKET, a part, its features in the host's order (ids not ascending):
//     40 extrude  items: surface 401, surface 402, axis 403
//     12 form     items: surface 121, edge 122
//     33 round    items: surface 331
//      7 extrude  suppressed, items: surface 71
//     25 extrude  items: edge 251 (no surface)
//     19 form     items: surface 191
//      3 extrude  items: surface 31
//   PLATE, a part: 40 extrude (surface 401), 12 form (surface 121).
//   BRACKET_DRW, a drawing: view FRONT shows BRACKET, view SIDE shows PLATE;
//   it is the current model.
// The selection buffer holds one selection before the entry runs: the whole
// feature 40 of PLATE.
#ifndef TESTS_FAULTS_SCENE_H
#define TESTS_FAULTS_SCENE_H

#include <string>
#include <vector>

#include "sweep.h"
#include "tkhost/host.h"

namespace faults {

using tk_test::axis;
using tk_test::edge;
using tk_test::extrude;
using tk_test::form;
using tk_test::round_feat;
using tk_test::surface;

inline const std::vector<tkhost::Feature>& bracket_features() {
    static const std::vector<tkhost::Feature> features = {
        {40, extrude, PRO_FEAT_ACTIVE, {{surface, 401}, {surface, 402}, {axis, 403}}},
        {12, form, PRO_FEAT_ACTIVE, {{surface, 121}, {edge, 122}}},
        {33, round_feat, PRO_FEAT_ACTIVE, {{surface, 331}}},
        {7, extrude, PRO_FEAT_SUPPRESSED, {{surface, 71}}},
        {25, extrude, PRO_FEAT_ACTIVE, {{edge, 251}}},
        {19, form, PRO_FEAT_ACTIVE, {{surface, 191}}},
        {3, extrude, PRO_FEAT_ACTIVE, {{surface, 31}}},
    };
    return features;
}

struct Scene {
    ProMdl bracket = nullptr;
    ProMdl plate = nullptr;
    ProMdl drawing = nullptr;
};

inline const std::vector<Sel>& seed_selection() {
    static const std::vector<Sel> seed = {{PRO_FEATURE, 40, "PLATE"}};
    return seed;
}

inline Scene build_scene(tkhost::Host& host) {
    Scene s;
    s.bracket = host.add_model("BRACKET", PRO_MDL_PART);
    for (const tkhost::Feature& f : bracket_features()) host.add_feature(s.bracket, f);
    s.plate = host.add_model("PLATE", PRO_MDL_PART);
    host.add_feature(s.plate, {40, extrude, PRO_FEAT_ACTIVE, {{surface, 401}}});
    host.add_feature(s.plate, {12, form, PRO_FEAT_ACTIVE, {{surface, 121}}});
    s.drawing = host.add_model("BRACKET_DRW", PRO_MDL_DRAWING);
    host.add_view(s.drawing, "FRONT", s.bracket);
    host.add_view(s.drawing, "SIDE", s.plate);
    host.set_current(s.drawing);
    preselect(ProModelitem{PRO_FEATURE, 40, s.plate});
    return s;
}

// What the command must leave in the buffer for this feature type and mode
// (any mode but 0 collects geometry items), read off the scene's data.
inline std::vector<Sel> collected(int type, int mode) {
    std::vector<Sel> out;
    for (const tkhost::Feature& f : bracket_features()) {
        if (f.type != type) continue;
        if (mode == 0) {
            out.push_back({PRO_FEATURE, f.id, "BRACKET"});
            continue;
        }
        for (const tkhost::GeomItem& g : f.items)
            if (g.type == surface) out.push_back({surface, g.id, "BRACKET"});
    }
    return out;
}

// The feature of BRACKET that a selection comes from, or 0.
inline int feature_of(const Sel& sel) {
    for (const tkhost::Feature& f : bracket_features()) {
        if (sel.type == PRO_FEATURE && sel.id == f.id) return f.id;
        for (const tkhost::GeomItem& g : f.items)
            if (sel.type == g.type && sel.id == g.id) return f.id;
    }
    return 0;
}

}  // namespace faults

#endif
