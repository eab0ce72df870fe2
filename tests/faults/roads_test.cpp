// The staged add-in, loaded as the host loads it, with every host call of its
// start and of its command failing in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scene.h"
#include "sweep.h"
#include "tkhost/host.h"
#include "tkhost/loader.h"

namespace faults {
namespace {

using Answers = std::vector<std::optional<std::string>>;

std::filesystem::path addin_file() { return std::filesystem::path(TK_ADDIN_FILE); }
std::filesystem::path app_dir() { return std::filesystem::path(TK_APP_DIR); }

// Compares whole notes. A search for part of a text would let "button without command" count as
// "button".
bool has(const Outcome& o, const std::string& note) {
    for (const std::string& n : o.notes)
        if (n == note) return true;
    return false;
}

// The start entry: the resource path, the command and its push button.
Outcome run_start(const std::optional<tkhost::Fault>& fault) {
    tkhost::Host host;
    host.set_app_dir(app_dir());
    build_scene(host);
    std::optional<tkhost::Addin> addin;
    addin.emplace(addin_file());
    // Building the scene and loading the add-in come before this reset, so the log and the counts
    // cover the start alone and the fault's call number is counted from there.
    host.clear_calls();
    host.clear_messages();
    host.reset_call_counts();
    if (fault) host.add_fault(*fault);

    tkhost::StartResult started = addin->start(host);

    Outcome o = read_outcome(host, started.status);
    if (host.resource_path().has_value()) o.notes.push_back("resource path");
    const tk_command* command = host.find_command("KARVO_TEST_FUNCTION");
    if (command != nullptr) o.notes.push_back("command");
    for (const tkhost::Menu& menu : host.menus()) {
        for (const tkhost::Button& b : menu.buttons) {
            // Null has to be tested first. After a failed registration both the button's command
            // and the command looked up can be null, and the comparison below would then take them
            // for a proper match.
            if (b.command == nullptr) {
                o.notes.push_back("button without command");
            } else if (b.command == command && menu.name == "TOOLS") {
                o.notes.push_back("button");
            } else {
                o.notes.push_back("button bound elsewhere");
            }
        }
    }
    if (!started.error_text.empty()) o.notes.push_back("error text");
    // The add-in goes while the host still exists, and after the outcome has been read.
    addin.reset();
    return o;
}

// What a failing start call leaves in place: every registration but its own.
void check_start_effects(const Outcome&, const Outcome& r, const tkhost::Fault& fault) {
    EXPECT_EQ(has(r, "resource path"), fault.name != "ProUIResourcepathStore");
    EXPECT_EQ(has(r, "command"), fault.name != "ProCmdActionAdd");
    // The button is missing for two faults: its own, and the registration's, which leaves it no
    // identifier to carry.
    EXPECT_EQ(has(r, "button"), fault.name != "ProCmdActionAdd" && fault.name != "ProMenubarmenuPushbuttonAdd");
    EXPECT_FALSE(has(r, "button without command")) << "a push button got an identifier that the host never wrote";
    EXPECT_FALSE(has(r, "button bound elsewhere"));
    EXPECT_FALSE(has(r, "error text"));
    // The push button gets the identifier that the host wrote, or none.
    for (const tkhost::Call& c : r.calls) {
        if (c.name != "ProMenubarmenuPushbuttonAdd") continue;
        // Index 6 is the command identifier, after menu, button name, two text keys, a null and a
        // number. Using at() makes a shorter call throw instead of reading past the end.
        std::string id = c.args.at(6);
        if (fault.name == "ProCmdActionAdd") {
            EXPECT_EQ(id, "null") << "an identifier that the host never wrote";
        } else {
            // Each run has its own host and registers one command, so the serial is 1 every time.
            EXPECT_EQ(id, "cmd#1");
        }
    }
}

// The command, picked once with these answers.
Outcome run_command(const Answers& answers, const std::optional<tkhost::Fault>& fault) {
    tkhost::Host host;
    host.set_app_dir(app_dir());
    build_scene(host);
    std::optional<tkhost::Addin> addin;
    addin.emplace(addin_file());
    tkhost::StartResult started = addin->start(host);
    EXPECT_EQ(started.status, PRO_TK_NO_ERROR);
    host.set_answers(answers);
    host.clear_calls();
    host.clear_messages();
    host.reset_call_counts();
    // Added after the start has succeeded, so that the fault can hit the command's calls but not
    // those of the start.
    if (fault) host.add_fault(*fault);

    tkhost::PickResult picked = host.pick("TOOLS", "TEST");

    EXPECT_TRUE(picked.ran) << picked.reason;
    // A pick that did not run has no status to report; the failed check above is recorded and the
    // add-in is still unloaded below.
    Outcome o = read_outcome(host, picked.ran ? std::optional<int>(picked.status) : std::nullopt);
    addin.reset();
    return o;
}

// The buffer for the command's answers under a fault: a failed read leaves
// the pre-set answer and takes no answer off the user's list.
std::vector<Sel> by_answers(const Answers& answers, const tkhost::Fault& fault) {
    // Read 1 gives the feature type and read 2 the mode. With answers "1238" and "0" and read 1
    // failing, the type stays extrude and read 2 takes "1238" as the mode, so surfaces 401, 402,
    // 71 and 31 are expected. With read 2 failing, the type is 1238 and the mode stays 1, which
    // gives 121 and 191.
    const int preset[2] = {extrude, 1};
    int value[2] = {preset[0], preset[1]};
    size_t next = 0;
    for (int read = 1; read <= 2; ++read) {
        bool failed = fault.name == "ProMessageIntegerRead" && (read == fault.nth || (fault.onward && read > fault.nth));
        if (failed || next >= answers.size() || !answers[next]) continue;
        // The position moves on after a successful read alone. The conversion throws on text that
        // is no integer, so a road's answers must be numbers.
        value[read - 1] = std::stoi(*answers[next++]);
    }
    return collected(value[0], value[1] == 0 ? 0 : 1);
}

Road command_road(const std::string& name, const Answers& answers) {
    Road road;
    road.name = name;
    road.seed = seed_selection();
    // The answers are captured by value because the road outlives the temporary list that the
    // tests pass in.
    road.run = [answers](const std::optional<tkhost::Fault>& f) { return run_command(answers, f); };
    road.buffer_for_answers = [answers](const tkhost::Fault& f) { return by_answers(answers, f); };
    road.feature_of = feature_of;
    return road;
}

TEST(FaultSweep, Start) {
    Road road;
    road.name = "start";
    road.seed = seed_selection();
    road.run = run_start;
    road.check_effects = check_start_effects;
    Outcome base = run_start(std::nullopt);
    // The order is that in which run_start adds its notes, not the order of the host calls.
    EXPECT_EQ(base.notes, (std::vector<std::string>{"resource path", "command", "button"}));
    sweep(road);
}

TEST(FaultSweep, CommandCollectingFeatures) {
    // Whole features of type 1238: 12 and 19.
    Road road = command_road("command mode 0", {"1238", "0"});
    Outcome base = road.run(std::nullopt);
    // An ASSERT, so that no sweep is run against a faultless result that is already wrong. The
    // seeded feature 40 of PLATE is absent: the command must replace the selection, not add to it.
    ASSERT_EQ(base.buffer, (std::vector<Sel>{{PRO_FEATURE, 12, "BRACKET"}, {PRO_FEATURE, 19, "BRACKET"}}));
    ASSERT_EQ(collected(form, 0), base.buffer);
    sweep(road);
}

TEST(FaultSweep, CommandCollectingGeometryItems) {
    // The surfaces of the features of type 955: 401, 402, 71 and 31.
    Road road = command_road("command mode 1", {"955", "1"});
    Outcome base = road.run(std::nullopt);
    // Suppressed feature 7 counts, while feature 25 adds nothing because it has just an edge. The
    // axis 403 is left out too.
    ASSERT_EQ(base.buffer, (std::vector<Sel>{{surface, 401, "BRACKET"}, {surface, 402, "BRACKET"},
                                             {surface, 71, "BRACKET"}, {surface, 31, "BRACKET"}}));
    // Ties the list written out above to the helper from which by_answers draws its expectations
    // during the sweep.
    ASSERT_EQ(collected(extrude, 1), base.buffer);
    sweep(road);
}

}  // namespace
}  // namespace faults
