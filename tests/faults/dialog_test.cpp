// The dialog close action, linked here with the add-in-side library and
// started through its start entry with the host's table, with each of its
// host calls failing in turn.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "addin.h"
#include "scene.h"
#include "sweep.h"
#include "tk/handover.h"
#include "tkhost/host.h"
#include "tkhost/loader.h"

extern "C" int user_initialize_plus(const tk_handover* handover, ProWchar* error_text);
extern "C" void user_terminate_plus(void);

namespace faults {
namespace {

char dialog_name[] = "collect_dialog";
char component_name[] = "close_button";

Outcome run_dialog(const std::optional<tkhost::Fault>& fault) {
    tkhost::Host host;
    host.set_app_dir(TK_APP_DIR);
    build_scene(host);
    tk_handover h = tkhost::make_handover(tkhost::Host::table(), tkhost::Host::table_size(), TK_APP_DIR);
    h.version = "1.0";
    h.build = "sim";
    ProWchar error_text[TK_ERROR_TEXT_SIZE] = {};
    EXPECT_EQ(user_initialize_plus(&h, error_text), PRO_TK_NO_ERROR);
    host.open_dialog(dialog_name);
    host.clear_calls();
    host.clear_messages();
    host.reset_call_counts();
    if (fault) host.add_fault(*fault);

    close_dialog_action(dialog_name, component_name, nullptr);

    Outcome o = read_outcome(host, std::nullopt);
    for (const tkhost::DialogExit& e : host.dialog_exits())
        o.notes.push_back(std::string(e.dialog == dialog_name ? "same pointer" : "other pointer") + " " + e.name +
                          " " + std::to_string(e.status));
    if (host.dialog_open(dialog_name)) o.notes.push_back("still open");
    user_terminate_plus();
    return o;
}

// The dialog is exited whatever the emptying reported; only a refused exit
// leaves it open.
void check_dialog_effects(const Outcome&, const Outcome& r, const tkhost::Fault& fault) {
    if (fault.name == "ProUIDialogExit") {
        EXPECT_EQ(r.notes, std::vector<std::string>{"still open"});
    } else {
        EXPECT_EQ(r.notes, std::vector<std::string>{"same pointer collect_dialog 0"});
    }
}

TEST(FaultSweep, DialogCloseAction) {
    Road road;
    road.name = "dialog close";
    road.seed = seed_selection();
    road.run = run_dialog;
    road.check_effects = check_dialog_effects;
    Outcome base = run_dialog(std::nullopt);
    EXPECT_TRUE(base.buffer.empty());
    EXPECT_EQ(base.notes, std::vector<std::string>{"same pointer collect_dialog 0"});
    sweep(road);
}

}  // namespace
}  // namespace faults
