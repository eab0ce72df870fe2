// The dialog close action, called as the host calls a dialog's action, with
// the add-in started through the start entry and the host's table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addin.h"
#include "tk/handover.h"
#include "tkhost/host.h"
#include "tkhost/loader.h"

extern "C" int user_initialize_plus(const tk_handover* handover, ProWchar* error_text);
extern "C" void user_terminate_plus(void);

namespace {

std::vector<std::string> signatures(const tkhost::Host& host) {
    std::vector<std::string> out;
    for (const tkhost::Call& c : host.calls()) {
        std::string s = c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) s += (i != 0 ? ", " : "") + c.args[i];
        out.push_back(s + ")");
    }
    return out;
}

class DialogAction : public ::testing::Test {
protected:
    void SetUp() override {
        host.set_app_dir(TK_APP_DIR);
        solid = host.add_model("BRACKET", PRO_MDL_PART);
        host.add_feature(solid, {40, 955, PRO_FEAT_ACTIVE, {{6, 401}}});
        host.add_feature(solid, {12, 1238, PRO_FEAT_ACTIVE, {}});

        handover = tkhost::make_handover(tkhost::Host::table(), tkhost::Host::table_size(), TK_APP_DIR);
        handover.version = "1.0";
        handover.build = "sim";
        ASSERT_EQ(user_initialize_plus(&handover, err), PRO_TK_NO_ERROR);
        started = true;
        host.open_dialog(dialog);
        host.clear_calls();
        host.reset_call_counts();
    }

    void TearDown() override {
        if (started) user_terminate_plus();
    }

    // Puts selections of both features into the buffer, as a user's picks
    // would, through the add-in's own forwarders.
    void select_features() {
        for (int id : {40, 12}) {
            ProModelitem item{PRO_FEATURE, id, solid};
            ProSelection sel = nullptr;
            ASSERT_EQ(ProSelectionAlloc(nullptr, &item, &sel), PRO_TK_NO_ERROR);
            ASSERT_EQ(ProSelbufferSelectionAdd(sel), PRO_TK_NO_ERROR);
        }
        ASSERT_EQ(host.selection_buffer().size(), 2u);
        host.clear_calls();
        host.reset_call_counts();
    }

    // Calls the action as the host would and checks the two calls it made:
    // the buffer emptied, then this very dialog exited with status 0.
    void close_and_check(char* component, ProAppData app_data) {
        host.clear_calls();
        size_t exits_before = host.dialog_exits().size();
        close_dialog_action(dialog, component, app_data);
        EXPECT_EQ(signatures(host),
                  (std::vector<std::string>{"ProSelbufferClear()", "ProUIDialogExit(\"feat_select\", 0)"}));
        ASSERT_EQ(host.dialog_exits().size(), exits_before + 1);
        const tkhost::DialogExit& exit = host.dialog_exits().back();
        EXPECT_EQ(exit.dialog, static_cast<const void*>(dialog)) << "the very pointer passed in";
        EXPECT_EQ(exit.name, "feat_select");
        EXPECT_EQ(exit.status, 0);
    }

    tkhost::Host host;
    ProMdl solid = nullptr;
    tk_handover handover{};
    ProWchar err[TK_ERROR_TEXT_SIZE] = {};
    bool started = false;
    // The dialog's name in the add-in's own storage, not the host's.
    char dialog[16] = "feat_select";
    char ok_button[16] = "ok_button";
};

TEST_F(DialogAction, EmptiesTheBufferThenExitsTheDialog) {
    select_features();
    close_and_check(ok_button, nullptr);
    EXPECT_TRUE(host.selection_buffer().empty());
    EXPECT_FALSE(host.dialog_open("feat_select"));
}

TEST_F(DialogAction, ClearsAnAlreadyEmptyBuffer) {
    ASSERT_TRUE(host.selection_buffer().empty());
    close_and_check(ok_button, nullptr);
    EXPECT_FALSE(host.dialog_open("feat_select"));
}

TEST_F(DialogAction, ExitsEvenWhenTheClearFails) {
    select_features();
    host.add_fault({"ProSelbufferClear", 1, false, PRO_TK_GENERAL_ERROR});
    close_and_check(ok_button, nullptr);
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_TRUE(host.calls()[0].faulted);
    EXPECT_FALSE(host.dialog_open("feat_select"));
}

TEST_F(DialogAction, AFailingExitEndsTheActionAsUsual) {
    host.add_fault({"ProUIDialogExit", 1, false, PRO_TK_E_NOT_FOUND});
    close_dialog_action(dialog, ok_button, nullptr);
    EXPECT_EQ(signatures(host),
              (std::vector<std::string>{"ProSelbufferClear()", "ProUIDialogExit(\"feat_select\", 0)"}));
    EXPECT_TRUE(host.dialog_open("feat_select"));
}

// The component and the application data are never read: not even a pointer
// that addresses nothing changes the two calls.
TEST_F(DialogAction, IgnoresComponentAndApplicationData) {
    static int app_value = 7;
    char component[] = "cancel_button";
    char empty[] = "";
    struct Case {
        const char* name;
        char* component;
        ProAppData app_data;
    } cases[] = {
        {"both null", nullptr, nullptr},
        {"named component, data", component, &app_value},
        {"empty component, null data", empty, nullptr},
        {"pointers to nothing", reinterpret_cast<char*>(uintptr_t{8}), reinterpret_cast<ProAppData>(uintptr_t{16})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!host.dialog_open("feat_select")) host.open_dialog("feat_select");
        select_features();
        close_and_check(c.component, c.app_data);
        EXPECT_TRUE(host.selection_buffer().empty());
        EXPECT_FALSE(host.dialog_open("feat_select"));
    }
}

}  // namespace
