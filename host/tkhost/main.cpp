// tkhost: the command-line host. It loads the add-in from the application
// directory, starts it, shows the menus, opens the models of a model file,
// picks "TEST" in "TOOLS" with the prompts answered from standard input, shows
// each run's status and the selection buffer, stops the add-in and reports the
// host arrays that the add-in left allocated.
#include <cstdio>
#include <exception>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "model_file.h"
#include "options.h"
#include "report.h"
#include "tkhost/host.h"
#include "tkhost/loader.h"

#ifndef TK_APP_DIR
#error "TK_APP_DIR must name the staged application directory"
#endif
#ifndef TK_ADDIN_NAME
#error "TK_ADDIN_NAME must name the add-in's library file"
#endif

namespace tkhost {
namespace {

using ordered_json = nlohmann::ordered_json;

constexpr const char* pick_menu = "TOOLS";
constexpr const char* pick_label = "TEST";

bool stdin_is_terminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(fileno(stdin)) != 0;
#endif
}

std::string dump(const ordered_json& j, int indent = -1) {
    return j.dump(indent, ' ', false, ordered_json::error_handler_t::replace);
}

// A text quoted for the text report.
std::string q(const std::string& text) { return dump(ordered_json(text)); }

// One run of the host: what it shows as it goes, in text or as one document.
class Session {
public:
    Session(Host& host, const Options& opt) : host_(host), opt_(opt), interactive_(stdin_is_terminal()) {
        host_.set_answer_source([this] { return answer(); });
    }

    int run(const std::optional<ModelFile>& models) {
        const std::filesystem::path library = opt_.app_dir / TK_ADDIN_NAME;
        std::unique_ptr<Addin> addin;
        try {
            addin = std::make_unique<Addin>(library);
        } catch (const LoadError& e) {
            std::cerr << "tkhost: " << e.what() << "\n";
            return 1;
        }
        if (!opt_.json) std::cout << "add-in: " << library.string() << "\n";

        host_.set_app_dir(opt_.app_dir);
        for (const Fault& f : opt_.faults) host_.add_fault(f);
        host_.reset_call_counts();
        const StartResult start = addin->start(host_);
        show_start(start);
        show_menus();

        if (models) {
            load_model_file(host_, *models);
            show_models();
        }
        if (addin->started()) {
            for (int i = 1; i <= opt_.picks; ++i) pick(i);
        } else if (opt_.picks > 0 && !opt_.json) {
            std::cout << "the add-in did not start: nothing is picked\n";
        }

        if (addin->started()) addin->stop();
        flush();
        const size_t live = host_.live_arrays(ArrayOwner::addin);
        if (opt_.json) {
            doc_["live_arrays"] = live;
            std::cout << dump(doc_, 2) << "\n";
        } else {
            std::cout << "stop\n"
                      << "host arrays allocated by the add-in and not freed: " << live << "\n";
        }
        return 0;
    }

private:
    void show_start(const StartResult& start) {
        flush();
        const std::string error_text = narrow(start.error_text);
        if (opt_.json) {
            doc_["start"] = start.status;
            if (!error_text.empty()) doc_["start_error_text"] = error_text;
            doc_["menus"] = ordered_json::array();
            doc_["picks"] = ordered_json::array();
        } else {
            std::cout << "start: " << status_text(start.status) << "\n";
            if (!error_text.empty()) std::cout << "start error text: " << q(error_text) << "\n";
        }
    }

    void show_menus() {
        for (const Menu& menu : host_.menus()) {
            if (!opt_.json) std::cout << "menu " << q(menu.name) << "\n";
            ordered_json buttons = ordered_json::array();
            for (const Button& b : menu.buttons) {
                const int state = host_.button_state(b);
                flush();
                const std::optional<std::string> command =
                    b.command ? std::optional<std::string>(b.command->name) : std::nullopt;
                if (opt_.json) {
                    buttons.push_back({{"name", b.name},
                                       {"label", b.label},
                                       {"label_key", b.label_key},
                                       {"help", b.help},
                                       {"help_key", b.help_key},
                                       {"command", command ? ordered_json(*command) : ordered_json(nullptr)},
                                       {"state", state}});
                } else {
                    std::cout << "  button " << q(b.name) << ": label " << q(b.label) << ", help " << q(b.help)
                              << ", command " << (command ? q(*command) : "none") << ", state " << state;
                    const std::string_view state_name = access_state_name(state);
                    if (!state_name.empty()) std::cout << " " << state_name;
                    std::cout << "\n";
                }
            }
            if (opt_.json) doc_["menus"].push_back({{"menu", menu.name}, {"buttons", buttons}});
        }
        if (!opt_.json && host_.menus().empty()) std::cout << "no menus\n";
    }

    void show_models() {
        if (opt_.json) return;
        std::cout << "models:";
        const std::vector<ProMdl> models = host_.models();
        if (models.empty()) std::cout << " none";
        for (size_t i = 0; i < models.size(); ++i) {
            const ProMdl m = models[i];
            std::cout << (i == 0 ? " " : ", ") << m->name << " (" << model_type_name(m->type);
            if (m->type == PRO_MDL_DRAWING) std::cout << ", " << m->views.size() << " views";
            else std::cout << ", " << m->features.size() << " features";
            std::cout << ")";
        }
        std::cout << "\ncurrent model: " << (host_.current() ? host_.current()->name : std::string("none")) << "\n";
    }

    void pick(int n) {
        flush();
        if (opt_.json) {
            pick_ = ordered_json::object();
            pick_["messages"] = ordered_json::array();
            pick_["answers"] = ordered_json::array();
        } else {
            std::cout << "pick " << n << ": " << q(pick_label) << " in " << q(pick_menu) << "\n";
        }
        const PickResult result = host_.pick(pick_menu, pick_label);
        flush();

        const std::vector<SelectionEntry> selection = selection_entries(host_);
        if (opt_.json) {
            ordered_json entries = ordered_json::array();
            for (const SelectionEntry& e : selection) {
                ordered_json j = {{"kind", e.feature ? "feature" : "geomitem"},
                                  {"item_type", e.item_type},
                                  {"id", e.id},
                                  {"owner", e.owner.empty() ? ordered_json(nullptr) : ordered_json(e.owner)}};
                if (e.feature) j["feature_type"] = e.feature_type ? ordered_json(*e.feature_type) : ordered_json(nullptr);
                entries.push_back(std::move(j));
            }
            ordered_json p = {{"ran", result.ran}};
            p["status"] = result.ran ? ordered_json(result.status) : ordered_json(nullptr);
            if (!result.ran) p["reason"] = result.reason;
            p["messages"] = std::move(pick_["messages"]);
            p["answers"] = std::move(pick_["answers"]);
            p["selection"] = std::move(entries);
            doc_["picks"].push_back(std::move(p));
            pick_ = nullptr;
        } else {
            if (result.ran) std::cout << "  status: " << status_text(result.status) << "\n";
            else std::cout << "  not run: " << result.reason << "\n";
            std::cout << "  selection buffer: " << selection.size() << (selection.size() == 1 ? " entry" : " entries")
                      << "\n";
            for (const SelectionEntry& e : selection) {
                std::cout << "    " << std::left << std::setw(9) << (e.feature ? "feature" : "geomitem") << "item type "
                          << std::setw(4) << e.item_type << "id " << std::setw(11) << e.id << std::right << "owner "
                          << (e.owner.empty() ? std::string("(unknown)") : e.owner);
                if (e.feature)
                    std::cout << "  feature type "
                              << (e.feature_type ? std::to_string(*e.feature_type) : std::string("(unknown)"));
                std::cout << "\n";
            }
        }
    }

    // Shows what the message area and the call log gained since last time.
    // Inside a host call (the integer read asking for an answer) that call is
    // the last one logged and its result is not known yet: it waits.
    void flush(bool inside_call = false) {
        if (opt_.trace) {
            const std::vector<Call>& calls = host_.calls();
            if (calls.size() < shown_calls_) shown_calls_ = 0;
            const size_t done = inside_call && !calls.empty() ? calls.size() - 1 : calls.size();
            for (; shown_calls_ < done; ++shown_calls_) std::cerr << calls[shown_calls_].str() << "\n";
            std::cerr.flush();
        }
        const std::vector<std::string>& messages = host_.messages();
        if (messages.size() < shown_messages_) shown_messages_ = 0;  // the area was cleared
        for (; shown_messages_ < messages.size(); ++shown_messages_) {
            const std::string& line = messages[shown_messages_];
            if (opt_.json) {
                if (pick_.is_object()) pick_["messages"].push_back(line);
                if (interactive_) std::cerr << line << "\n";
            } else {
                std::cout << "  message: " << line << "\n";
            }
        }
        std::cout.flush();
    }

    // The answer source of the host's integer reads: a line of standard input.
    std::optional<std::string> answer() {
        flush(true);
        std::ostream& echo = opt_.json ? std::cerr : std::cout;
        const bool show = !opt_.json || interactive_;
        if (show && interactive_) echo << "  > " << std::flush;
        std::string line;
        const bool got = static_cast<bool>(std::getline(std::cin, line));
        if (got && !line.empty() && line.back() == '\r') line.pop_back();
        if (show) {
            if (interactive_) {
                if (!got) echo << "\n";
            } else {
                echo << "  > " << (!got ? std::string("(end of input)") : line.empty() ? std::string("(empty line)") : line) << "\n";
            }
            echo.flush();
        }
        if (pick_.is_object()) pick_["answers"].push_back(got ? ordered_json(line) : ordered_json(nullptr));
        if (!got) return std::nullopt;
        return line;
    }

    Host& host_;
    const Options& opt_;
    const bool interactive_;
    size_t shown_messages_ = 0;
    size_t shown_calls_ = 0;
    ordered_json doc_ = ordered_json::object();
    ordered_json pick_;  // the pick in progress (JSON output), else null
};

int run(const std::vector<std::string>& args) {
    const std::filesystem::path default_app_dir(TK_APP_DIR);
    Options opt;
    try {
        opt = parse_options(args, default_app_dir);
    } catch (const UsageError& e) {
        std::cerr << "tkhost: " << e.what() << "\n"
                  << "Try 'tkhost --help' for more information.\n";
        return 2;
    }
    if (opt.help) {
        std::cout << usage_text(default_app_dir);
        return 0;
    }

    // The model file is checked whole before anything is loaded.
    std::optional<ModelFile> models;
    if (opt.model_file) {
        try {
            models = read_model_file(std::filesystem::path(*opt.model_file));
        } catch (const ModelFileError& e) {
            std::cerr << "tkhost: " << e.what() << "\n";
            return 2;
        }
    }

    Host host;
    Session session(host, opt);
    return session.run(models);
}

}  // namespace
}  // namespace tkhost

int main(int argc, char** argv) {
    try {
        return tkhost::run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "tkhost: " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "tkhost: unexpected failure\n";
        return 1;
    }
}
