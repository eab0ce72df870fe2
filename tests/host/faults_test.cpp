// Fault injection: the n-th call of a function, that call and the later ones,
// or every call fails with the chosen status without doing its work.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host_readback.h"
#include "tkhost/host.h"

namespace {

using tkhost::Fault;
using tkhost::Host;

// This returns the function and does not call it, hence the double parentheses at its uses: the
// first pair looks the entry up, the second calls the host.
ProError (*current_get())(ProMdl*) { return tk_test::host_fn<ProError (*)(ProMdl*)>("ProMdlCurrentGet"); }

TEST(FaultInjection, FailsTheChosenCalls) {
    struct Case {
        const char* name;
        // The fields are the function's name, which call to hit, whether later calls fail too, and
        // the status. Call 2 without onward gives 0, -1, 0, 0, 0, while call number 0 hits every
        // call even without onward.
        Fault fault;
        std::vector<ProError> results;  // of five calls in a row
    } cases[] = {
        {"second call", {"ProMdlCurrentGet", 2, false, PRO_TK_GENERAL_ERROR}, {0, -1, 0, 0, 0}},
        {"from the third on", {"ProMdlCurrentGet", 3, true, PRO_TK_BAD_CONTEXT}, {0, 0, -8, -8, -8}},
        {"every call", {"ProMdlCurrentGet", 0, false, PRO_TK_E_NOT_FOUND}, {-4, -4, -4, -4, -4}},
        {"another function", {"ProMdlTypeGet", 1, true, PRO_TK_GENERAL_ERROR}, {0, 0, 0, 0, 0}},
    };
    // A fresh host for each case starts the call count anew and carries no fault over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        ProMdl part = host.add_model("P", PRO_MDL_PART);
        host.set_current(part);
        host.add_fault(c.fault);
        std::vector<ProError> got;
        for (int i = 0; i < 5; ++i) {
            ProMdl mdl = nullptr;
            ProError r = current_get()(&mdl);
            got.push_back(r);
            EXPECT_EQ(mdl, r == PRO_TK_NO_ERROR ? part : nullptr) << "a failed call does not do its work";
            EXPECT_EQ(host.calls().back().faulted, r != PRO_TK_NO_ERROR);
        }
        EXPECT_EQ(got, c.results);
        EXPECT_EQ(host.calls().size(), 5u) << "failed calls are still logged";
    }
}

TEST(FaultInjection, CountsFromTheLastResetAndRefusesUnknownNames) {
    Host host;
    host.set_current(host.add_model("P", PRO_MDL_PART));
    ProMdl mdl = nullptr;
    current_get()(&mdl);
    // The call above has already been counted. Without the reset the next one would be number 2,
    // and a fault on call 1 alone would miss it.
    host.reset_call_counts();
    host.add_fault({"ProMdlCurrentGet", 1, false, PRO_TK_GENERAL_ERROR});
    EXPECT_EQ(current_get()(&mdl), PRO_TK_GENERAL_ERROR);
    host.clear_faults();
    EXPECT_EQ(current_get()(&mdl), PRO_TK_NO_ERROR);
    // An unknown name is refused when the fault is added, so a misspelt one can't pass as a fault
    // that never fires.
    EXPECT_THROW(host.add_fault({"ProNoSuchCall", 1, false, PRO_TK_GENERAL_ERROR}), std::invalid_argument);
}

}  // namespace
