// The fault sweep: a road (one entry of the add-in, run in a fresh host) is run
// once without faults to learn its host calls, then once more for every call k
// with the k-th call failing, once only (transient) and from then on
// (persistent). Every round is checked against one table that says, for each
// host function, what a failure of it must lead to.
#ifndef TESTS_FAULTS_SWEEP_H
#define TESTS_FAULTS_SWEEP_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host_readback.h"
#include "tkhost/host.h"

namespace faults {

// The status every injected fault returns: one that no call of an unfaulted
// road returns, so that a status handed on can be told from one made up.
constexpr ProError fault_status = PRO_TK_BAD_CONTEXT;

using tk_test::buffer_of;
using tk_test::host_fn;
using tk_test::preselect;
using tk_test::Sel;

// What one round left behind, read off the host before it goes.
struct Outcome {
    std::optional<int> status;  // the entry's result; none for an entry without one
    std::vector<tkhost::Call> calls;
    std::vector<Sel> buffer;
    std::vector<std::string> messages;
    size_t live_addin_arrays = 0;
    std::vector<std::string> notes;  // the road's own observations, compared by the road
};

// A road: run(fault) builds a fresh host with the road's scene, puts the
// selection `seed` into its buffer, forgets the calls of the set-up, injects
// the fault (if any) and runs the entry.
struct Road {
    std::string name;
    std::vector<Sel> seed;
    std::function<Outcome(const std::optional<tkhost::Fault>&)> run;
    // For a road with prompts: what the buffer must hold when the answers are
    // read with this fault (a failed read leaves its pre-set answer).
    std::function<std::vector<Sel>(const tkhost::Fault&)> buffer_for_answers;
    // For a road that collects: the id of the feature that a selection in the
    // buffer comes from (the feature itself, or the owner of a geometry item).
    std::function<int(const Sel&)> feature_of;
    // Checks of the road's own effects (registrations, dialog exits).
    std::function<void(const Outcome& base, const Outcome& round, const tkhost::Fault&)> check_effects;
};

// What a failing call must lead to.
enum class Status {
    zero,           // the entry returns PRO_TK_NO_ERROR
    handed_on,      // the entry returns the failing call's status
    unchanged,      // the entry returns what the unfaulted run returned
    handed_on_if_last,  // the failing call's status if the last call of its name failed, else unchanged
    any,            // no status is fixed
};

enum class Buffer {
    untouched,       // the buffer holds what it held before the entry
    empty,           // emptied and nothing added
    unchanged,       // what the unfaulted run left
    kept_and_added,  // the old content stays and the unfaulted run's additions follow it
    passed_over,     // the unfaulted run's entries but those of the feature or item whose call failed
    by_answers,      // what the answers in force collect, a failed read leaving its pre-set answer
};

struct Expected {
    const char* call;
    Status status;
    Buffer buffer;
    bool before_prompts;  // the entry ends before any prompt is shown
    bool ends;            // after the failing call the entry only frees the arrays it allocated
    bool goes_on;         // the entry goes on as if the call had succeeded: same calls as unfaulted
};

// What a failure of each host call of the add-in's roads must do.
inline const Expected expected_outcome[] = {
    // call, status, buffer, before prompts, ends, goes on
    // Start: the start reports success whatever its calls report.
    {"ProUIResourcepathStore", Status::zero, Buffer::unchanged, true, false, true},
    {"ProCmdActionAdd", Status::zero, Buffer::unchanged, true, false, false},
    {"ProMenubarmenuPushbuttonAdd", Status::zero, Buffer::unchanged, true, false, true},
    // The command, up to the emptying of the buffer: nothing touched, no prompt.
    {"ProMdlCurrentGet", Status::handed_on, Buffer::untouched, true, true, false},
    {"ProMdlTypeGet", Status::zero, Buffer::untouched, true, true, false},
    {"ProDrawingViewsCollect", Status::any, Buffer::untouched, true, true, false},
    {"ProArraySizeGet", Status::any, Buffer::untouched, true, true, false},
    {"ProDrawingViewSolidGet", Status::handed_on, Buffer::untouched, true, true, false},
    // Calls whose result is not tested (also in the dialog close action).
    {"ProSelbufferClear", Status::unchanged, Buffer::kept_and_added, false, false, true},
    {"ProMessageDisplay", Status::unchanged, Buffer::unchanged, false, false, true},
    {"ProSelbufferSelectionAdd", Status::unchanged, Buffer::passed_over, false, false, true},
    {"ProArrayFree", Status::unchanged, Buffer::unchanged, false, false, true},
    {"ProUIDialogExit", Status::unchanged, Buffer::unchanged, false, false, true},
    {"ProFeatureGeomitemVisit", Status::unchanged, Buffer::passed_over, false, false, false},
    // A failed read leaves the pre-set answer and the command goes on.
    {"ProMessageIntegerRead", Status::unchanged, Buffer::by_answers, false, false, false},
    // No array to fill: nothing collected, the buffer left empty.
    {"ProArrayAlloc", Status::any, Buffer::empty, false, true, false},
    {"ProSolidFeatstatusGet", Status::zero, Buffer::empty, false, true, false},
    // Per feature or item: passed over.
    {"ProFeatureInit", Status::handed_on_if_last, Buffer::passed_over, false, false, false},
    {"ProFeatureTypeGet", Status::unchanged, Buffer::passed_over, false, false, false},
    {"ProSelectionAlloc", Status::unchanged, Buffer::passed_over, false, false, false},
};

inline const Expected* expected_for(const std::string& call) {
    for (const Expected& e : expected_outcome)
        if (call == e.call) return &e;
    return nullptr;
}

inline bool is_subsequence(const std::vector<Sel>& part, const std::vector<Sel>& whole) {
    size_t j = 0;
    for (const Sel& s : whole)
        if (j < part.size() && part[j] == s) ++j;
    return j == part.size();
}

inline std::vector<std::string> names_of(const std::vector<tkhost::Call>& calls) {
    std::vector<std::string> out;
    for (const tkhost::Call& c : calls) out.push_back(c.name);
    return out;
}

inline int count_named(const std::vector<tkhost::Call>& calls, const std::string& name) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const tkhost::Call& c) { return c.name == name; }));
}

inline int count_faulted(const std::vector<tkhost::Call>& calls, const std::string& name) {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const tkhost::Call& c) { return c.name == name && c.faulted; }));
}

// The item that a rendered model item "item(type,id,OWNER)" names.
inline std::pair<int, int> item_named(const std::string& rendered) {
    int type = 0;
    int id = 0;
    if (std::sscanf(rendered.c_str(), "item(%d,%d,", &type, &id) != 2) ADD_FAILURE() << "not an item: " << rendered;
    return {type, id};
}

// What the failed calls of a round passed over: features (by id) and items
// (by type and id). A failed add passes over the item selected just before.
struct PassedOver {
    std::vector<int> features;
    std::vector<std::pair<int, int>> items;
};

inline PassedOver passed_over_in(const std::vector<tkhost::Call>& calls) {
    PassedOver p;
    std::pair<int, int> selected{0, 0};
    for (const tkhost::Call& c : calls) {
        if (c.name == "ProSelectionAlloc") selected = item_named(c.args.at(1));
        if (!c.faulted) continue;
        if (c.name == "ProFeatureInit") p.features.push_back(std::stoi(c.args.at(1)));
        if (c.name == "ProFeatureTypeGet" || c.name == "ProFeatureGeomitemVisit")
            p.features.push_back(item_named(c.args.at(0)).second);
        if (c.name == "ProSelectionAlloc" || c.name == "ProSelbufferSelectionAdd") p.items.push_back(selected);
    }
    return p;
}

// Checks one round against the unfaulted run and the table.
inline void check_round(const Road& road, const Outcome& base, const Outcome& r, const tkhost::Fault& fault, size_t k) {
    const Expected* e = expected_for(fault.name);
    ASSERT_NE(e, nullptr) << fault.name << " has no row in the table of expected outcomes";

    // The fault hit the very call it was aimed at.
    ASSERT_GE(r.calls.size(), k);
    EXPECT_EQ(r.calls[k - 1].name, fault.name);
    EXPECT_TRUE(r.calls[k - 1].faulted) << "call " << k << " was not failed: " << r.calls[k - 1].str();
    for (size_t i = 0; i + 1 < k; ++i) EXPECT_FALSE(r.calls[i].faulted) << r.calls[i].str();

    // No host array that the add-in allocated is left, but those whose free
    // the host itself refused.
    EXPECT_EQ(r.live_addin_arrays, static_cast<size_t>(count_faulted(r.calls, "ProArrayFree")))
        << "host arrays of the add-in left live";

    switch (e->status) {
        case Status::zero:
            EXPECT_EQ(r.status, std::optional<int>(PRO_TK_NO_ERROR));
            break;
        case Status::handed_on:
            EXPECT_EQ(r.status, std::optional<int>(fault_status));
            break;
        case Status::unchanged:
            EXPECT_EQ(r.status, base.status);
            break;
        case Status::handed_on_if_last: {
            bool last_failed = fault.onward || fault.nth == count_named(base.calls, fault.name);
            EXPECT_EQ(r.status, last_failed ? std::optional<int>(fault_status) : base.status)
                << (last_failed ? "the last call failed" : "a later call succeeded");
            break;
        }
        case Status::any:
            break;
    }

    // Before the emptying of the buffer, by position in the unfaulted run.
    auto clear = std::find_if(base.calls.begin(), base.calls.end(),
                              [](const tkhost::Call& c) { return c.name == "ProSelbufferClear"; });
    if (clear != base.calls.end() && k <= static_cast<size_t>(clear - base.calls.begin())) {
        EXPECT_EQ(r.buffer, road.seed) << "a failure before the emptying of the buffer touched it";
    }

    switch (e->buffer) {
        case Buffer::untouched:
            EXPECT_EQ(r.buffer, road.seed);
            break;
        case Buffer::empty:
            EXPECT_TRUE(r.buffer.empty()) << ::testing::PrintToString(r.buffer);
            break;
        case Buffer::unchanged:
            EXPECT_EQ(r.buffer, base.buffer);
            break;
        case Buffer::kept_and_added: {
            std::vector<Sel> expected = road.seed;
            expected.insert(expected.end(), base.buffer.begin(), base.buffer.end());
            EXPECT_EQ(r.buffer, expected);
            break;
        }
        case Buffer::passed_over: {
            EXPECT_TRUE(is_subsequence(r.buffer, base.buffer))
                << "buffer " << ::testing::PrintToString(r.buffer) << " is not drawn, in order, from "
                << ::testing::PrintToString(base.buffer);
            ASSERT_TRUE(road.feature_of) << "road that collects nothing";
            PassedOver lost = passed_over_in(r.calls);
            std::vector<Sel> expected;
            for (const Sel& sel : base.buffer) {
                bool item_lost = std::find(lost.items.begin(), lost.items.end(), std::pair{sel.type, sel.id}) !=
                                 lost.items.end();
                bool feature_lost = std::find(lost.features.begin(), lost.features.end(), road.feature_of(sel)) !=
                                    lost.features.end();
                if (!item_lost && !feature_lost) expected.push_back(sel);
            }
            EXPECT_EQ(r.buffer, expected) << "only what the failed call passed over may be missing";
            break;
        }
        case Buffer::by_answers:
            ASSERT_TRUE(road.buffer_for_answers) << "road without prompts";
            EXPECT_EQ(r.buffer, road.buffer_for_answers(fault));
            break;
    }

    if (e->before_prompts) {
        EXPECT_TRUE(r.messages.empty()) << "a prompt after an exit before the prompts: " << r.messages.front();
        EXPECT_EQ(count_named(r.calls, "ProMessageIntegerRead"), 0);
    } else if (fault.name == "ProMessageDisplay") {
        int shown = count_named(r.calls, "ProMessageDisplay") - count_faulted(r.calls, "ProMessageDisplay");
        EXPECT_EQ(r.messages.size(), static_cast<size_t>(shown)) << "a refused prompt was shown";
    } else {
        EXPECT_EQ(r.messages, base.messages);
    }

    if (e->ends) {
        for (size_t i = k; i < r.calls.size(); ++i)
            EXPECT_EQ(r.calls[i].name, "ProArrayFree") << "a call after the entry should have ended: " << r.calls[i].str();
    }

    if (e->goes_on) {
        EXPECT_EQ(names_of(r.calls), names_of(base.calls)) << "the entry did not go on as if it had succeeded";
    }

    if (road.check_effects) road.check_effects(base, r, fault);
}

// Sweeps a road and reports, as a test property and on the output, how many
// host calls its unfaulted run made; returns that number.
inline size_t sweep(const Road& road) {
    Outcome base = road.run(std::nullopt);
    {
        SCOPED_TRACE("road " + road.name + ", unfaulted");
        EXPECT_FALSE(base.calls.empty());
        EXPECT_EQ(base.live_addin_arrays, 0u);
        for (const tkhost::Call& c : base.calls) EXPECT_NE(c.result, fault_status) << c.str();
    }
    for (size_t k = 1; k <= base.calls.size(); ++k) {
        const std::string& name = base.calls[k - 1].name;
        int nth = 0;
        for (size_t i = 0; i < k; ++i)
            if (base.calls[i].name == name) ++nth;
        for (bool onward : {false, true}) {
            tkhost::Fault fault{name, nth, onward, fault_status};
            SCOPED_TRACE("road " + road.name + ", call k=" + std::to_string(k) + " " + name + " #" +
                         std::to_string(nth) + ", " + (onward ? "persistent" : "transient"));
            Outcome r = road.run(fault);
            check_round(road, base, r, fault, k);
        }
    }
    ::testing::Test::RecordProperty("host_calls_swept", static_cast<int>(base.calls.size()));
    std::cout << "road " << road.name << ": " << base.calls.size() << " host calls swept\n";
    return base.calls.size();
}

// Reads the outcome off a host.
inline Outcome read_outcome(const tkhost::Host& host, std::optional<int> status) {
    Outcome o;
    o.status = status;
    o.calls = host.calls();
    o.buffer = buffer_of(host);
    o.messages = host.messages();
    o.live_addin_arrays = host.live_arrays(tkhost::ArrayOwner::addin);
    return o;
}

}  // namespace faults

#endif
