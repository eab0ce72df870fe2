// Start, stop and the command's access function, as the host meets them
// through the staged add-in.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "fixture.h"

namespace addin_test {
namespace {

using tkhost::Fault;
using tkhost::StartArgs;

// The start's three host calls, with the identifier the push button gets.
std::vector<std::string> start_calls(const std::string& button_cmd) {
    // The order matters, because callers compare this list with the whole call log. The button_cmd
    // text goes in as it stands: "cmd#" and a serial after a registration, or "null" where none
    // was made.
    return {
        resource_store_signature(),
        "ProCmdActionAdd(\"KARVO_TEST_FUNCTION\", fn, 5, fn, 1, 1, &)",
        "ProMenubarmenuPushbuttonAdd(\"TOOLS\", \"KARVO_TEST_FUNCTION\", \"TEST\", \"TEST\", null, 0, " + button_cmd +
            ", L\"msg_user.txt\")",
    };
}

// Gives null when no menu of that name holds such a button, so callers check for null before they
// read a field.
const tkhost::Button* find_button(const tkhost::Host& host, const std::string& menu, const std::string& name) {
    for (const tkhost::Menu& m : host.menus()) {
        if (m.name != menu) continue;
        for (const tkhost::Button& b : m.buttons)
            if (b.name == name) return &b;
    }
    return nullptr;
}

// The command and its button as a successful start leaves them.
void expect_registered(const tkhost::Host& host) {
    const tk_command* cmd = host.find_command("KARVO_TEST_FUNCTION");
    // This ASSERT and the one on the button guard the dereferences below them. In a helper a
    // failed ASSERT returns from the helper alone; the calling test runs on, marked as failed.
    ASSERT_NE(cmd, nullptr);
    EXPECT_NE(cmd->action, nullptr);
    EXPECT_NE(cmd->access, nullptr);
    EXPECT_EQ(cmd->priority, 5);
    EXPECT_EQ(cmd->allow_in_non_active_window, PRO_B_TRUE);
    EXPECT_EQ(cmd->allow_in_accessory_window, PRO_B_TRUE);
    const tkhost::Button* b = find_button(host, "TOOLS", "KARVO_TEST_FUNCTION");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->label_key, "TEST");
    EXPECT_EQ(b->help_key, "TEST");
    EXPECT_EQ(b->label, "TEST");
    EXPECT_EQ(b->help, "TEST");
    EXPECT_EQ(b->command, cmd) << "the button carries the identifier that the registration wrote";
    EXPECT_EQ(b->file, L"msg_user.txt");
}

// The name becomes part of the test's name through case_name, so it has to be unique in the suite
// and made of letters, digits and underscores.
struct ArgsCase {
    const char* name;
    StartArgs args;
};
// GoogleTest finds PrintTo by the namespace of its argument, so this line has to stay in the same
// namespace as the struct.
ADDIN_TEST_PRINTS_NAME(ArgsCase)

class StartArgsTest : public HostWithModel, public ::testing::WithParamInterface<ArgsCase> {};

// Whatever the host passes at the start, the same three calls go out and the
// start succeeds without an error text.
TEST_P(StartArgsTest, MakesTheSameThreeCallsAndSucceeds) {
    tkhost::StartResult r = load_and_start(GetParam().args);
    EXPECT_EQ(r.status, PRO_TK_NO_ERROR);
    EXPECT_EQ(r.error_text, L"");
    const tk_command* cmd = host.find_command("KARVO_TEST_FUNCTION");
    ASSERT_NE(cmd, nullptr);
    // The expected identifier is built from the serial of the command that the host holds, which
    // ties the button to this registration. The log is not cleared before the start, so a host
    // call made while loading would show up here too.
    EXPECT_EQ(signatures(host), start_calls("cmd#" + std::to_string(cmd->serial)));
    ASSERT_TRUE(host.resource_path().has_value());
    EXPECT_EQ(*host.resource_path(), resource_path());
    expect_registered(host);
}

// The odd texts try a length of 300 characters, a two-byte UTF-8 character and printf conversions,
// which would do harm if a text were ever used as a format string.
INSTANTIATE_TEST_SUITE_P(
    Args, StartArgsTest,
    ::testing::Values(ArgsCase{"defaults", {}},
                      ArgsCase{"no_arguments_empty_texts", {{}, "", ""}},
                      ArgsCase{"several_arguments", {{"host", "-g", "--", ""}, "12.5.0", "b0042"}},
                      ArgsCase{"odd_texts", {{"x"}, std::string(300, 'v'), "build with spaces \xC3\xA9%s%n"}}),
    case_name<ArgsCase>);

// The three flags say what the host holds after the start. They don't simply mirror the failing
// call: a failed registration also costs the button, although the button's own call is not made to
// fail.
struct FaultCase {
    const char* name;
    Fault fault;
    bool path_stored;
    bool command_registered;
    bool button_added;
};
ADDIN_TEST_PRINTS_NAME(FaultCase)

class StartFaultTest : public HostWithModel, public ::testing::WithParamInterface<FaultCase> {};

// A failing call stops neither the calls after it nor the start's success.
// A failed registration writes no identifier: the button gets null.
TEST_P(StartFaultTest, StillMakesEveryCallAndSucceeds) {
    const FaultCase& c = GetParam();
    // The fault has to be in place before the start, since the start makes the calls it is meant
    // to hit.
    host.add_fault(c.fault);
    tkhost::StartResult r = load_and_start();
    EXPECT_EQ(r.status, PRO_TK_NO_ERROR);
    EXPECT_EQ(r.error_text, L"");

    const tk_command* cmd = host.find_command("KARVO_TEST_FUNCTION");
    EXPECT_EQ(cmd != nullptr, c.command_registered);
    // With the registration failing, no command is found and the button's call must show "null" in
    // the place of the identifier.
    EXPECT_EQ(signatures(host), start_calls(cmd != nullptr ? "cmd#" + std::to_string(cmd->serial) : "null"));
    // Checks both ways: the named call did take the fault, so the case is not passing for nothing,
    // and the other two ran without one.
    for (const tkhost::Call& call : host.calls())
        EXPECT_EQ(call.faulted, call.name == c.fault.name) << call.str();

    EXPECT_EQ(host.resource_path().has_value(), c.path_stored);
    const tkhost::Button* b = find_button(host, "TOOLS", "KARVO_TEST_FUNCTION");
    EXPECT_EQ(b != nullptr, c.button_added);
    // The full check asserts that both command and button exist, so it applies just to the case
    // where the resource path fails.
    if (c.command_registered && c.button_added) expect_registered(host);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartFaultTest,
    ::testing::Values(
        FaultCase{"resource_path_store", {"ProUIResourcepathStore", 0, false, PRO_TK_GENERAL_ERROR}, false, true, true},
        FaultCase{"command_registration", {"ProCmdActionAdd", 0, false, PRO_TK_E_FOUND}, true, false, false},
        FaultCase{"push_button", {"ProMenubarmenuPushbuttonAdd", 0, false, PRO_TK_BAD_CONTEXT}, true, true, false}),
    case_name<FaultCase>);

TEST_F(Started, AccessAnswersAvailableForEveryMode) {
    const tk_command* cmd = host.find_command("KARVO_TEST_FUNCTION");
    ASSERT_NE(cmd, nullptr);
    ASSERT_NE(cmd->access, nullptr);
    // The two extremes and -1 show that the answer does not hang on the mode being a sensible
    // value.
    for (int mode : {0, 1, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(cmd->access(mode), ACCESS_AVAILABLE);
    }
    const tkhost::Button* b = find_button(host, "TOOLS", "KARVO_TEST_FUNCTION");
    ASSERT_NE(b, nullptr);
    // Asks a second time by way of the host's button, where the loop above calls the access
    // function directly.
    EXPECT_EQ(host.button_state(*b), ACCESS_AVAILABLE);
    EXPECT_EQ(signatures(host), std::vector<std::string>{}) << "answering the state calls nothing of the host";
}

TEST_F(Started, StopCallsNothingAndLeavesTheRegistration) {
    addin->stop();
    EXPECT_EQ(signatures(host), std::vector<std::string>{});
    // Compares stored pointers and texts without calling the action or the access function, so it
    // is fit to run after the stop.
    expect_registered(host);
}

}  // namespace
}  // namespace addin_test
