// What the tests of the staged add-in share: where it lies, how a host call
// and a selection read back, and a host with a small model and the add-in
// loaded into it.
#ifndef TESTS_ADDIN_FIXTURE_H
#define TESTS_ADDIN_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host_readback.h"
#include "tkhost/host.h"
#include "tkhost/loader.h"

namespace addin_test {

inline std::filesystem::path addin_file() { return std::filesystem::path(TK_ADDIN_FILE); }
inline std::filesystem::path app_dir() { return std::filesystem::path(TK_APP_DIR); }

// The UI resource path that the start stores: the application directory's
// text\resource, with backslashes whatever the platform.
inline std::string resource_path_utf8() { return app_dir().string() + "\\text\\resource"; }
inline std::wstring resource_path() { return tkhost::widen(resource_path_utf8()); }
// How the call log renders that store: the text quoted, a backslash doubled.
inline std::string resource_store_signature() {
    std::string quoted;
    for (char ch : resource_path_utf8()) {
        if (ch == '\\' || ch == '"') quoted += '\\';
        quoted += ch;
    }
    return "ProUIResourcepathStore(L\"" + quoted + "\")";
}

// A host call as name(arg, arg, ...), without its result.
inline std::string signature(const tkhost::Call& call) {
    std::string s = call.name + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i != 0) s += ", ";
        s += call.args[i];
    }
    return s + ")";
}

inline std::vector<std::string> signatures(const tkhost::Host& host) {
    std::vector<std::string> out;
    for (const tkhost::Call& c : host.calls()) out.push_back(signature(c));
    return out;
}

using tk_test::Sel;

inline std::vector<Sel> buffer(const tkhost::Host& host) { return tk_test::buffer_of(host); }

using tk_test::axis;
using tk_test::edge;
using tk_test::extrude;
using tk_test::form;
using tk_test::round_feat;
using tk_test::surface;

inline Sel feat(int id, const std::string& owner = "BRACKET") { return {PRO_FEATURE, id, owner}; }
inline Sel geom(int id, const std::string& owner = "BRACKET") { return {surface, id, owner}; }

using Answers = std::vector<std::optional<std::string>>;

// Names a parameterised test after its case's name field.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
    return param_info.param.name;
}

// Shows a case of a table by its name in failure messages.
#define ADDIN_TEST_PRINTS_NAME(Case) \
    [[maybe_unused]] void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A host with the add-in's application directory and a model:
//   BRACKET, a part, its features in the host's order (ids not ascending):
//     40 extrude  items: surface 401, surface 402, axis 403
//     12 form     items: surface 121, edge 122
//     33 round    items: surface 331
//      7 extrude  suppressed, items: surface 71
//     25 extrude  items: edge 251 (no surface)
//     19 form     items: surface 191
//      3 extrude  items: surface 31
//   PLATE, a part: 40 extrude (surface 401), 12 form (surface 121).
//   BLANK, a part without features.
//   BRACKET_DRW, a drawing: view FRONT shows BRACKET, view SIDE shows PLATE.
// The drawing is the current model.
class HostWithModel : public ::testing::Test {
protected:
    void SetUp() override {
        host.set_app_dir(app_dir());
        bracket = host.add_model("BRACKET", PRO_MDL_PART);
        host.add_feature(bracket, {40, extrude, PRO_FEAT_ACTIVE, {{surface, 401}, {surface, 402}, {axis, 403}}});
        host.add_feature(bracket, {12, form, PRO_FEAT_ACTIVE, {{surface, 121}, {edge, 122}}});
        host.add_feature(bracket, {33, round_feat, PRO_FEAT_ACTIVE, {{surface, 331}}});
        host.add_feature(bracket, {7, extrude, PRO_FEAT_SUPPRESSED, {{surface, 71}}});
        host.add_feature(bracket, {25, extrude, PRO_FEAT_ACTIVE, {{edge, 251}}});
        host.add_feature(bracket, {19, form, PRO_FEAT_ACTIVE, {{surface, 191}}});
        host.add_feature(bracket, {3, extrude, PRO_FEAT_ACTIVE, {{surface, 31}}});
        plate = host.add_model("PLATE", PRO_MDL_PART);
        host.add_feature(plate, {40, extrude, PRO_FEAT_ACTIVE, {{surface, 401}}});
        host.add_feature(plate, {12, form, PRO_FEAT_ACTIVE, {{surface, 121}}});
        blank = host.add_model("BLANK", PRO_MDL_PART);
        drawing = host.add_model("BRACKET_DRW", PRO_MDL_DRAWING);
        host.add_view(drawing, "FRONT", bracket);
        host.add_view(drawing, "SIDE", plate);
        host.set_current(drawing);
    }

    // Loads the staged add-in and starts it with the given arguments.
    tkhost::StartResult load_and_start(const tkhost::StartArgs& args = {}) {
        addin.emplace(addin_file());
        return addin->start(host, args);
    }

    // Picks the command's button with these answers to its prompts; the call
    // log, the message area and the call counts start afresh.
    tkhost::PickResult pick(const Answers& answers) {
        host.set_answers(answers);
        host.clear_calls();
        host.clear_messages();
        host.reset_call_counts();
        return host.pick("TOOLS", "TEST");
    }

    tkhost::Host host;
    ProMdl bracket = nullptr;
    ProMdl plate = nullptr;
    ProMdl blank = nullptr;
    ProMdl drawing = nullptr;
    // Declared after the host: stopped and unloaded before the host goes.
    std::optional<tkhost::Addin> addin;
};

// The same host with the add-in started and its start calls forgotten.
class Started : public HostWithModel {
protected:
    void SetUp() override {
        HostWithModel::SetUp();
        tkhost::StartResult r = load_and_start();
        ASSERT_EQ(r.status, 0);
        host.clear_calls();
    }
};

}  // namespace addin_test

#endif
