// The command KARVO_TEST_FUNCTION, picked through the host's menu with
// scripted answers to its two prompts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixture.h"

namespace addin_test {
namespace {

using tkhost::Fault;
using tkhost::Host;

// Both prompts are compared letter for letter, in the message list and inside the call signatures,
// so a change of the add-in's wording has to be made here too.
const std::string type_prompt = "Enter Collect Feature [955:EXTRUDE 1238:FORM]";
const std::string mode_prompt = "Choose Collect Mode [0:FEATURE 1:GEOMITEM]";

// BRACKET's features in the host's order.
const std::vector<int> bracket_ids = {40, 12, 33, 7, 25, 19, 3};

// What the pre-set answers (955, mode 1) collect from BRACKET: the surfaces of
// its extrudes, the suppressed one included; 25 has no surface.
const std::vector<Sel> bracket_extrude_surfaces = {geom(401), geom(402), geom(71), geom(31)};
// Also what prefill() leaves in the buffer, and so the mark by which a test sees that a later run
// did not touch it.
const std::vector<Sel> bracket_forms = {feat(12), feat(19)};

// Keeps the order of the calls. Tests use it after prefill() and expect the last run's calls
// alone, so they rely on the host's log starting anew with each pick.
std::vector<std::string> signatures_of(const Host& host, const std::string& name) {
    std::vector<std::string> out;
    for (const tkhost::Call& c : host.calls())
        if (c.name == name) out.push_back(signature(c));
    return out;
}

// Merges several functions into one sequence in call order, so a test can check how their calls
// interleave, such as a free that follows an allocation. The names in wanted must differ, or a
// call would be listed twice.
std::vector<std::string> names_among(const Host& host, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const tkhost::Call& c : host.calls())
        for (const std::string& w : wanted)
            if (c.name == w) out.push_back(c.name);
    return out;
}

// The feature ids whose geometry items the command visited.
std::vector<int> visited_features(const Host& host) {
    std::vector<int> out;
    for (const tkhost::Call& c : host.calls())
        if (c.name == "ProFeatureGeomitemVisit" && !c.args.empty()) {
            const std::string& item = c.args[0];  // item(9,ID,OWNER)
            // In "item(9,40,BRACKET)" the first comma is at position 6; stoi starts behind it and
            // stops at the next comma, giving 40.
            size_t a = item.find(',');
            out.push_back(std::stoi(item.substr(a + 1)));
        }
    return out;
}

// Builds the ProFeatureInit signatures expected for the ids, in the given order. Comparing the
// whole list shows that no id was skipped, repeated or taken from another solid.
std::vector<std::string> feature_inits(const std::string& solid, const std::vector<int>& ids) {
    std::vector<std::string> out;
    for (int id : ids) out.push_back("ProFeatureInit(mdl:" + solid + ", " + std::to_string(id) + ", &)");
    return out;
}

class Collect : public Started {
protected:
    // Fills the buffer with a first run, so that a later run shows whether it
    // left the buffer alone or emptied it.
    void prefill() {
        // Type 1238 in mode 0 puts the features 12 and 19 in the buffer. The pre-set answers
        // collect surfaces instead, so leftovers of this run stand out in a later comparison.
        tkhost::PickResult r = pick({"1238", "0"});
        ASSERT_TRUE(r.ran);
        ASSERT_EQ(buffer(host), bracket_forms);
    }
};

// The whole road of one run with the pre-set answers, call by call.
TEST_F(Collect, DefaultAnswersMakeTheCallsInOrder) {
    // There is no prefill() here, because the expected signatures number the arrays and selections
    // from 1. Two answers without a number leave the add-in's own choice, type 955 and mode 1.
    tkhost::PickResult r = pick({std::nullopt, std::nullopt});
    ASSERT_TRUE(r.ran) << r.reason;
    EXPECT_EQ(r.status, PRO_TK_NO_ERROR);

    // The part of the log that does not depend on the features. The buffer is emptied before the
    // first prompt, and both arrays are allocated before the feature ids are asked for.
    std::vector<std::string> want = {
        "ProMdlCurrentGet(&)",
        "ProMdlTypeGet(mdl:BRACKET_DRW, &)",
        "ProDrawingViewsCollect(mdl:BRACKET_DRW, &)",
        "ProArraySizeGet(array#1, &)",
        "ProDrawingViewSolidGet(mdl:BRACKET_DRW, view:FRONT, &)",
        "ProSelbufferClear()",
        "ProMessageDisplay(L\"msg_user.txt\", \"USER %0s\", \"" + type_prompt + "\")",
        "ProMessageIntegerRead(null, &)",
        "ProMessageDisplay(L\"msg_user.txt\", \"USER %0s\", \"" + mode_prompt + "\")",
        "ProMessageIntegerRead(null, &)",
        "ProArrayAlloc(0, 4, 1, &)",
        "ProArrayAlloc(0, 4, 1, &)",
        "ProSolidFeatstatusGet(mdl:BRACKET, &array#2, &array#3, &)",
    };
    // Selections are numbered through the whole run, not per feature: surfaces 401, 402, 71 and 31
    // become sel#1 to sel#4.
    int sel = 0;
    // The rest is derived from the model itself, so it follows the host's feature order. Each
    // feature costs an init and a type call, whether it matches or not.
    for (const tkhost::Feature& f : bracket->features) {
        std::string item = "item(9," + std::to_string(f.id) + ",BRACKET)";
        want.push_back("ProFeatureInit(mdl:BRACKET, " + std::to_string(f.id) + ", &)");
        want.push_back("ProFeatureTypeGet(" + item + ", &)");
        // A feature of another type ends here, with no visit and no selection.
        if (f.type != extrude) continue;
        want.push_back("ProFeatureGeomitemVisit(" + item + ", 6, fn, null, mdl:BRACKET)");
        for (const tkhost::GeomItem& g : f.items) {
            // The visit asks for type 6 only, so edges and other items of an extrude leave no
            // trace in the log.
            if (g.type != surface) continue;
            want.push_back("ProSelectionAlloc(null, item(6," + std::to_string(g.id) + ",BRACKET), &)");
            want.push_back("ProSelbufferSelectionAdd(sel#" + std::to_string(++sel) + ")");
        }
    }
    // The arrays are freed in reverse order of allocation. array#1, the view list, gets no free
    // call, and the check for live arrays below still expects 0, so it must not count as the
    // add-in's.
    want.push_back("ProArrayFree(&array#3)");
    want.push_back("ProArrayFree(&array#2)");
    EXPECT_EQ(signatures(host), want);

    EXPECT_EQ(host.messages(), (std::vector<std::string>{type_prompt, mode_prompt}));
    EXPECT_EQ(buffer(host), bracket_extrude_surfaces);
    EXPECT_EQ(host.live_arrays(tkhost::ArrayOwner::addin), 0u);
}

// One pair of answers, type then mode, with the result expected from BRACKET. visited shows which
// road was taken: it is empty in mode 0, and in the item modes it also holds features that added
// nothing to the buffer.
struct AnswerCase {
    const char* name;
    Answers answers;
    std::vector<Sel> buffer;
    std::vector<int> visited;  // features whose items were visited
};
ADDIN_TEST_PRINTS_NAME(AnswerCase)

class CollectAnswers : public Collect, public ::testing::WithParamInterface<AnswerCase> {};

// The answers choose the type and the mode; every id is tried in the host's
// order and the buffer holds exactly what matched.
TEST_P(CollectAnswers, FillsTheBufferWithWhatMatches) {
    const AnswerCase& c = GetParam();
    // With the buffer already filled, the cases that match nothing also show that the run emptied
    // it.
    prefill();
    tkhost::PickResult r = pick(c.answers);
    ASSERT_TRUE(r.ran) << r.reason;
    EXPECT_EQ(r.status, PRO_TK_NO_ERROR);
    EXPECT_EQ(buffer(host), c.buffer);
    EXPECT_EQ(visited_features(host), c.visited);
    // The full list of ids is expected for every pair of answers: the type is compared only after
    // a feature has been initialised.
    EXPECT_EQ(signatures_of(host, "ProFeatureInit"), feature_inits("BRACKET", bracket_ids));
    EXPECT_EQ(host.messages(), (std::vector<std::string>{type_prompt, mode_prompt}));
    EXPECT_EQ(host.live_arrays(tkhost::ArrayOwner::addin), 0u);
}

// 25 is visited like the other extrudes although it has no surface, so it is listed here but adds
// nothing to bracket_extrude_surfaces.
const std::vector<int> extrude_ids = {40, 7, 25, 3};
const std::vector<int> form_ids = {12, 19};

// Mode 0 collects features and each other number tried, 2, -1 and the largest int, collects items.
// No number and an empty line both keep the pre-set answer, each prompt on its own: with no type
// and mode 0 the type stays 955, giving features 40, 7, 25 and 3. The sign of the type counts, so
// -955 matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Answers, CollectAnswers,
    ::testing::Values(
        AnswerCase{"no_number_for_either", {std::nullopt, std::nullopt}, bracket_extrude_surfaces, extrude_ids},
        AnswerCase{"empty_lines", {"", ""}, bracket_extrude_surfaces, extrude_ids},
        AnswerCase{"forms_as_features", {"1238", "0"}, bracket_forms, {}},
        AnswerCase{"extrudes_as_features_in_host_order", {"955", "0"}, {feat(40), feat(7), feat(25), feat(3)}, {}},
        AnswerCase{"extrudes_as_items", {"955", "1"}, bracket_extrude_surfaces, extrude_ids},
        AnswerCase{"mode_2_counts_as_items", {"1238", "2"}, {geom(121), geom(191)}, form_ids},
        AnswerCase{"mode_minus_1_counts_as_items", {"1238", "-1"}, {geom(121), geom(191)}, form_ids},
        AnswerCase{"largest_mode_counts_as_items", {"1238", "2147483647"}, {geom(121), geom(191)}, form_ids},
        AnswerCase{"type_given_mode_left", {"1238", std::nullopt}, {geom(121), geom(191)}, form_ids},
        AnswerCase{"type_left_mode_given", {std::nullopt, "0"}, {feat(40), feat(7), feat(25), feat(3)}, {}},
        AnswerCase{"another_type", {"917", "0"}, {feat(33)}, {}},
        AnswerCase{"type_nothing_has", {"4242", "0"}, {}, {}},
        AnswerCase{"type_nothing_has_as_items", {"4242", "1"}, {}, {}},
        AnswerCase{"negative_type", {"-955", "0"}, {}, {}}),
    case_name<AnswerCase>);

// A situation in which the command stops early. calls is the complete log expected of the run, so
// its last entry is the call after which the command gave up. setup is a plain function pointer,
// so its lambdas cannot capture anything and get the host as an argument.
struct EarlyCase {
    const char* name;
    void (*setup)(Host&);
    std::vector<Fault> faults;
    std::vector<std::string> calls;
    std::optional<int> status;  // none: the failing call's status
};
ADDIN_TEST_PRINTS_NAME(EarlyCase)

class CollectEarlyExit : public Collect, public ::testing::WithParamInterface<EarlyCase> {};

// Without a drawing whose first view shows a solid the command ends before it
// empties the buffer or prompts.
TEST_P(CollectEarlyExit, LeavesTheBufferAndAsksNothing) {
    const EarlyCase& c = GetParam();
    prefill();
    // Setup and faults come after prefill(), which needs the fixture's drawing to be current and
    // its calls to succeed.
    c.setup(host);
    for (const Fault& f : c.faults) host.add_fault(f);
    tkhost::PickResult r = pick({"955", "0"});
    ASSERT_TRUE(r.ran) << r.reason;
    EXPECT_EQ(signatures(host), c.calls);
    // Guards the back() calls below, which need a non-empty log.
    ASSERT_FALSE(host.calls().empty());
    if (c.status) {
        EXPECT_EQ(r.status, *c.status);
    } else {
        // Without this check a last call that succeeded would agree with a run status of
        // PRO_TK_NO_ERROR, and the case would pass without any failure.
        EXPECT_NE(host.calls().back().result, PRO_TK_NO_ERROR);
        EXPECT_EQ(r.status, host.calls().back().result);
    }
    // Had the run gone on, the answers 955 and 0 would have put extrudes in place of the forms.
    EXPECT_EQ(buffer(host), bracket_forms);
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(host.live_arrays(tkhost::ArrayOwner::addin), 0u);
}

const char* const current_get = "ProMdlCurrentGet(&)";
const char* const drw_type_get = "ProMdlTypeGet(mdl:BRACKET_DRW, &)";
const char* const drw_views = "ProDrawingViewsCollect(mdl:BRACKET_DRW, &)";
// The run made by prefill() used array#1 to array#3, so the view list of the run under test is
// array#4.
const char* const drw_size = "ProArraySizeGet(array#4, &)";

// The cases follow the order of the calls, each stopping one step further or for another reason. A
// current model that is no drawing ends the run with PRO_TK_NO_ERROR, and so does a failed
// ProMdlTypeGet; the other failing calls pass their own status on. Where the host itself produces
// the failure, the status is left out and read from the log.
INSTANTIATE_TEST_SUITE_P(
    Exits, CollectEarlyExit,
    ::testing::Values(
        EarlyCase{"no_current_model", [](Host& h) { h.set_current(nullptr); }, {}, {current_get}, std::nullopt},
        EarlyCase{"current_get_fails",
                  [](Host&) {},
                  {{"ProMdlCurrentGet", 1, false, PRO_TK_BAD_CONTEXT}},
                  {current_get},
                  PRO_TK_BAD_CONTEXT},
        EarlyCase{"a_part",
                  [](Host& h) { h.set_current(h.find_model("BRACKET")); },
                  {},
                  {current_get, "ProMdlTypeGet(mdl:BRACKET, &)"},
                  PRO_TK_NO_ERROR},
        EarlyCase{"an_assembly",
                  [](Host& h) { h.set_current(h.add_model("ASM", PRO_MDL_ASSEMBLY)); },
                  {},
                  {current_get, "ProMdlTypeGet(mdl:ASM, &)"},
                  PRO_TK_NO_ERROR},
        EarlyCase{"type_get_fails",
                  [](Host&) {},
                  {{"ProMdlTypeGet", 1, false, PRO_TK_BAD_CONTEXT}},
                  {current_get, drw_type_get},
                  PRO_TK_NO_ERROR},
        EarlyCase{"drawing_without_views",
                  [](Host& h) { h.set_current(h.add_model("EMPTY_DRW", PRO_MDL_DRAWING)); },
                  {},
                  {current_get, "ProMdlTypeGet(mdl:EMPTY_DRW, &)", "ProDrawingViewsCollect(mdl:EMPTY_DRW, &)",
                   "ProArraySizeGet(array#4, &)"},
                  PRO_TK_NO_ERROR},
        EarlyCase{"views_collect_fails",
                  [](Host&) {},
                  {{"ProDrawingViewsCollect", 1, false, PRO_TK_BAD_CONTEXT}},
                  {current_get, drw_type_get, drw_views},
                  PRO_TK_BAD_CONTEXT},
        EarlyCase{"view_count_fails",
                  [](Host&) {},
                  {{"ProArraySizeGet", 1, false, PRO_TK_BAD_CONTEXT}},
                  {current_get, drw_type_get, drw_views, drw_size},
                  PRO_TK_BAD_CONTEXT},
        EarlyCase{"first_view_without_solid",
                  [](Host& h) {
                      // The second view does show a solid, so a command that looked past the first
                      // view would make more calls than the ones listed.
                      ProMdl d = h.add_model("LAYOUT_DRW", PRO_MDL_DRAWING);
                      h.add_view(d, "TOP", nullptr);
                      h.add_view(d, "FRONT", h.find_model("BRACKET"));
                      h.set_current(d);
                  },
                  {},
                  {current_get, "ProMdlTypeGet(mdl:LAYOUT_DRW, &)", "ProDrawingViewsCollect(mdl:LAYOUT_DRW, &)",
                   "ProArraySizeGet(array#4, &)", "ProDrawingViewSolidGet(mdl:LAYOUT_DRW, view:TOP, &)"},
                  std::nullopt},
        EarlyCase{"view_solid_get_fails",
                  [](Host&) {},
                  {{"ProDrawingViewSolidGet", 1, false, PRO_TK_E_NOT_FOUND}},
                  {current_get, drw_type_get, drw_views, drw_size,
                   "ProDrawingViewSolidGet(mdl:BRACKET_DRW, view:FRONT, &)"},
                  PRO_TK_E_NOT_FOUND}),
    case_name<EarlyCase>);

// One failing host function with what remains of the run. array_calls lists the allocations, the
// status call and the frees in order, which shows whether the run got past its allocations and
// cleaned up.
struct FaultCase {
    const char* name;
    Answers answers;
    // nth picks the call that fails, 0 meaning every call, and onward extends it to the later
    // ones. "ProFeatureInit", 4, true lets ids 40, 12 and 33 through and fails for 7, 25, 19 and
    // 3.
    Fault fault;
    std::vector<Sel> buffer;
    bool fault_status;  // the run returns the fault's status, else PRO_TK_NO_ERROR
    std::vector<std::string> array_calls;
    // Only every_array_free sets it: both frees fail there, so both arrays stay live. The default
    // lets the other cases leave it out.
    size_t live_after = 0;  // arrays of the add-in left live
};
ADDIN_TEST_PRINTS_NAME(FaultCase)

class CollectFault : public Collect, public ::testing::WithParamInterface<FaultCase> {};

// After the buffer was emptied, a failing call either ends the run with its
// arrays freed or is passed over, as each case shows.
TEST_P(CollectFault, EndsOrGoesOnAsTheCallRequires) {
    const FaultCase& c = GetParam();
    prefill();
    // prefill() has already called these functions, ProFeatureInit seven times, so a count of 1
    // can only mean the first call of the next run if counting starts after this line.
    host.add_fault(c.fault);
    tkhost::PickResult r = pick(c.answers);
    ASSERT_TRUE(r.ran) << r.reason;
    // The run's status follows the last ProFeatureInit: a failure at id 3, the last, is returned,
    // while one at id 40 is overwritten by the later successes. Failures of the type, visit,
    // selection and buffer calls only lose their own entries.
    EXPECT_EQ(r.status, c.fault_status ? c.fault.status : PRO_TK_NO_ERROR);
    EXPECT_EQ(buffer(host), c.buffer);
    EXPECT_EQ(names_among(host, {"ProArrayAlloc", "ProSolidFeatstatusGet", "ProArrayFree"}), c.array_calls);
    EXPECT_EQ(host.live_arrays(tkhost::ArrayOwner::addin), c.live_after);
}

// The sequence of any run that gets past both allocations, even when ProSolidFeatstatusGet fails
// or the solid has no features.
const std::vector<std::string> full_arrays = {"ProArrayAlloc", "ProArrayAlloc", "ProSolidFeatstatusGet",
                                              "ProArrayFree", "ProArrayFree"};
const Answers defaults = {std::nullopt, std::nullopt};
const Answers forms_as_features = {"1238", "0"};
// What the buffer holds when clearing it fails: the entries of prefill() stay in front and the new
// surfaces are added behind them.
const std::vector<Sel> all_forms_and_surfaces = {feat(12), feat(19), geom(401), geom(402), geom(71), geom(31)};

// A failed first allocation leaves nothing to free, a failed second one frees the first, and from
// there on both frees are expected. When each read fails, the answers 1238 and 0 never arrive and
// the pre-set ones collect the extrude surfaces. When ProSolidFeatstatusGet fails there are no ids
// to try, so the buffer stays empty and the run still reports PRO_TK_NO_ERROR.
INSTANTIATE_TEST_SUITE_P(
    Faults, CollectFault,
    ::testing::Values(
        FaultCase{"first_alloc", defaults, {"ProArrayAlloc", 1, false, PRO_TK_OUT_OF_MEMORY}, {}, true,
                  {"ProArrayAlloc"}},
        FaultCase{"second_alloc", defaults, {"ProArrayAlloc", 2, false, PRO_TK_OUT_OF_MEMORY}, {}, true,
                  {"ProArrayAlloc", "ProArrayAlloc", "ProArrayFree"}},
        FaultCase{"featstatus", defaults, {"ProSolidFeatstatusGet", 0, false, PRO_TK_GENERAL_ERROR}, {}, false,
                  full_arrays},
        FaultCase{"feature_init_at_last_id", defaults, {"ProFeatureInit", 7, false, PRO_TK_E_NOT_FOUND},
                  {geom(401), geom(402), geom(71)}, true, full_arrays},
        FaultCase{"feature_init_at_first_id", defaults, {"ProFeatureInit", 1, false, PRO_TK_E_NOT_FOUND},
                  {geom(71), geom(31)}, false, full_arrays},
        FaultCase{"feature_init_from_fourth_id_on", defaults, {"ProFeatureInit", 4, true, PRO_TK_BAD_INPUTS},
                  {geom(401), geom(402)}, true, full_arrays},
        FaultCase{"type_get_at_first_id", defaults, {"ProFeatureTypeGet", 1, false, PRO_TK_GENERAL_ERROR},
                  {geom(71), geom(31)}, false, full_arrays},
        FaultCase{"type_get_at_last_id", defaults, {"ProFeatureTypeGet", 7, false, PRO_TK_GENERAL_ERROR},
                  {geom(401), geom(402), geom(71)}, false, full_arrays},
        FaultCase{"selection_for_first_item", defaults, {"ProSelectionAlloc", 1, false, PRO_TK_OUT_OF_MEMORY},
                  {geom(402), geom(71), geom(31)}, false, full_arrays},
        FaultCase{"selection_for_first_feature", forms_as_features,
                  {"ProSelectionAlloc", 1, false, PRO_TK_OUT_OF_MEMORY}, {feat(19)}, false, full_arrays},
        FaultCase{"every_selection", defaults, {"ProSelectionAlloc", 0, false, PRO_TK_OUT_OF_MEMORY}, {}, false,
                  full_arrays},
        FaultCase{"every_buffer_add", defaults, {"ProSelbufferSelectionAdd", 0, false, PRO_TK_GENERAL_ERROR}, {},
                  false, full_arrays},
        FaultCase{"every_visit", defaults, {"ProFeatureGeomitemVisit", 0, false, PRO_TK_GENERAL_ERROR}, {}, false,
                  full_arrays},
        FaultCase{"every_message", defaults, {"ProMessageDisplay", 0, false, PRO_TK_GENERAL_ERROR},
                  bracket_extrude_surfaces, false, full_arrays},
        FaultCase{"every_read_keeps_the_preset_answers", forms_as_features,
                  {"ProMessageIntegerRead", 0, false, PRO_TK_MSG_USER_QUIT}, bracket_extrude_surfaces, false,
                  full_arrays},
        FaultCase{"buffer_clear", defaults, {"ProSelbufferClear", 0, false, PRO_TK_GENERAL_ERROR},
                  all_forms_and_surfaces, false, full_arrays},
        FaultCase{"every_array_free", defaults, {"ProArrayFree", 0, false, PRO_TK_GENERAL_ERROR},
                  bracket_extrude_surfaces, false, full_arrays, 2}),
    case_name<FaultCase>);

// A drawing to run on and the one solid expected to be searched. searched and ids together give
// the exact ProFeatureInit calls, so a call for another view's solid fails the case.
struct SolidCase {
    const char* name;
    void (*setup)(Host&);  // makes the drawing to pick in current
    Answers answers;
    std::string searched;  // the solid whose features are initialised
    std::vector<int> ids;  // the ids tried, in order
    std::vector<Sel> buffer;
};
ADDIN_TEST_PRINTS_NAME(SolidCase)

class CollectSolid : public Collect, public ::testing::WithParamInterface<SolidCase> {};

// Only the first view's solid is searched, whatever its features.
TEST_P(CollectSolid, SearchesTheFirstViewsSolid) {
    const SolidCase& c = GetParam();
    prefill();
    // Runs after prefill(), which needs BRACKET's drawing to be current; the models added here are
    // seen by the second run only.
    c.setup(host);
    tkhost::PickResult r = pick(c.answers);
    ASSERT_TRUE(r.ran) << r.reason;
    EXPECT_EQ(r.status, PRO_TK_NO_ERROR);
    EXPECT_EQ(signatures_of(host, "ProFeatureInit"), feature_inits(c.searched, c.ids));
    EXPECT_EQ(buffer(host), c.buffer);
    // Holds for the solid without features too: the arrays are allocated and freed even when there
    // is no id to try.
    EXPECT_EQ(names_among(host, {"ProArrayAlloc", "ProSolidFeatstatusGet", "ProArrayFree"}), full_arrays);
    EXPECT_EQ(host.live_arrays(tkhost::ArrayOwner::addin), 0u);
}

// Adds a drawing with one view for each solid, named V1, V2 and so on, and makes it current so
// that the next pick works on it. The first name in solids is the one the command searches. Solids
// are found by name, so a new one must be added to the host before this call.
ProMdl drawing_of(Host& h, const std::string& name, const std::vector<std::string>& solids) {
    ProMdl d = h.add_model(name, PRO_MDL_DRAWING);
    int n = 0;
    for (const std::string& s : solids) h.add_view(d, "V" + std::to_string(++n), h.find_model(s));
    h.set_current(d);
    return d;
}

// Counts down to 1, so descending(4) is 4, 3, 2, 1 and anything below 1 gives an empty list. The
// falling order lets a test tell the host's order from sorted ids.
std::vector<int> descending(int from) {
    std::vector<int> out;
    for (int id = from; id >= 1; --id) out.push_back(id);
    return out;
}

// The buffer entries expected when all the ids of one model are collected as features, in the
// given order.
std::vector<Sel> features_of(const std::string& owner, const std::vector<int>& ids) {
    std::vector<Sel> out;
    for (int id : ids) out.push_back(feat(id, owner));
    return out;
}

// PLATE has feature ids 40 and 12 and a surface 401, numbers that BRACKET uses too, so only the
// owner's name tells whether the right solid was searched.
INSTANTIATE_TEST_SUITE_P(
    Solids, CollectSolid,
    ::testing::Values(
        SolidCase{"first_of_two_views", [](Host&) {}, {"955", "1"}, "BRACKET", bracket_ids, bracket_extrude_surfaces},
        SolidCase{"views_the_other_way_round", [](Host& h) { drawing_of(h, "SWAP_DRW", {"PLATE", "BRACKET"}); },
                  {"955", "1"}, "PLATE", {40, 12}, {geom(401, "PLATE")}},
        SolidCase{"solid_without_features", [](Host& h) { drawing_of(h, "BLANK_DRW", {"BLANK", "BRACKET"}); },
                  {"955", "0"}, "BLANK", {}, {}},
        SolidCase{"every_feature_status",
                  [](Host& h) {
                      // One extrude for each of four feature statuses. All four are expected in
                      // the buffer, so the status does not filter what is collected.
                      ProMdl s = h.add_model("STATES", PRO_MDL_PART);
                      h.add_feature(s, {4, extrude, PRO_FEAT_FAILED, {{surface, 41}}});
                      h.add_feature(s, {3, extrude, PRO_FEAT_INACTIVE, {{surface, 31}}});
                      h.add_feature(s, {2, extrude, PRO_FEAT_SUPPRESSED, {{surface, 21}}});
                      h.add_feature(s, {1, extrude, PRO_FEAT_ACTIVE, {{surface, 11}}});
                      drawing_of(h, "STATES_DRW", {"STATES"});
                  },
                  {"955", "0"}, "STATES", {4, 3, 2, 1}, features_of("STATES", {4, 3, 2, 1})},
        SolidCase{"matching_feature_without_surfaces",
                  [](Host& h) {
                      // The buffer stays empty for two reasons: the extrude 8 has only an edge and
                      // an axis, and surface 91 belongs to a form, which was not asked for.
                      ProMdl s = h.add_model("WIRE", PRO_MDL_PART);
                      h.add_feature(s, {8, extrude, PRO_FEAT_ACTIVE, {{edge, 81}, {axis, 82}}});
                      h.add_feature(s, {9, form, PRO_FEAT_ACTIVE, {{surface, 91}}});
                      drawing_of(h, "WIRE_DRW", {"WIRE"});
                  },
                  {"955", "1"}, "WIRE", {8, 9}, {}},
        SolidCase{"many_features",
                  [](Host& h) {
                      // The add-in allocates its arrays with 0 elements, so 300 ids show that they
                      // grow and that none is lost or reordered. The features need no items, since
                      // mode 0 does not visit them.
                      ProMdl s = h.add_model("RIBS", PRO_MDL_PART);
                      for (int id : descending(300)) h.add_feature(s, {id, extrude, PRO_FEAT_ACTIVE, {}});
                      drawing_of(h, "RIBS_DRW", {"RIBS"});
                  },
                  {"955", "0"}, "RIBS", descending(300), features_of("RIBS", descending(300))}),
    case_name<SolidCase>);

// A second run starts from the pre-set answers again and its buffer holds only
// what it collected.
TEST_F(Collect, SecondRunStartsAfresh) {
    // The first run gives answers that differ from the pre-set ones, and the second leaves at
    // least one prompt without a number. In items_then_default_type a type kept from the first run
    // would collect the forms 12 and 19 instead of the four extrudes.
    struct Case {
        const char* name;
        Answers first;
        Answers second;
        std::vector<Sel> after_second;
    } cases[] = {
        {"features_then_defaults", {"1238", "0"}, {std::nullopt, std::nullopt}, bracket_extrude_surfaces},
        {"items_then_default_type", {"1238", "2"}, {std::nullopt, "0"}, {feat(40), feat(7), feat(25), feat(3)}},
        {"features_then_default_mode", {"917", "0"}, {"1238", std::nullopt}, {geom(121), geom(191)}},
    };
    // All pairs run on the same started add-in, so each one also follows the runs of the pairs
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pick(c.first).ran);
        tkhost::PickResult r = pick(c.second);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(r.status, PRO_TK_NO_ERROR);
        EXPECT_EQ(buffer(host), c.after_second);
        // Two prompts, not four, although two runs were made: the host's message list covers the
        // last pick only.
        EXPECT_EQ(host.messages(), (std::vector<std::string>{type_prompt, mode_prompt}));
        EXPECT_EQ(host.live_arrays(tkhost::ArrayOwner::addin), 0u);
    }
}

}  // namespace
}  // namespace addin_test
