/*
 * Turns the command line into an Options value, or throws UsageError with the reason.
 * parse_options walks the arguments once, taking each as an option, an option's value or the model
 * file, and passes the text of --fail to parse_fault. That function cuts its text from the right,
 * status first, then call count, and checks what is left against the host's call names. Numbers in
 * both go through whole_int, which refuses partial ones, and status names are looked up in the
 * table of report.cpp.
 */
#include "options.h"

#include <charconv>
#include <limits>

#include "report.h"

namespace tkhost {
namespace {

// The whole text as a decimal 32-bit integer, or none.
std::optional<int> whole_int(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr != end is what refuses "12x";
    // a value too large for int comes back in ec. A minus sign is accepted, a plus sign or a
    // leading blank is not.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

Fault parse_fault(std::string_view arg) {
    const std::string whole(arg);
    Fault fault;
    std::string_view rest = arg;

    // The status goes first, so an @ after the = belongs to the status. "ProArrayFree@2+=-1" gives
    // status -1, then onward and nth 2 from "@2+", then the name ProArrayFree.
    if (const size_t eq = rest.find('='); eq != std::string_view::npos) {
        const std::string_view status = rest.substr(eq + 1);
        std::optional<int> code = whole_int(status);
        // Only text that is no integer is looked up as a name, and the name must match exactly.
        if (!code) code = status_code(status);
        if (!code) throw UsageError("--fail " + whole + ": the status must be an integer or a status name");
        fault.status = *code;
        rest = rest.substr(0, eq);
    }
    if (const size_t at = rest.find('@'); at != std::string_view::npos) {
        std::string_view nth = rest.substr(at + 1);
        // The plus must go before whole_int sees the text, which would refuse "2+". A bare "@+"
        // leaves an empty count and is refused below.
        if (!nth.empty() && nth.back() == '+') {
            fault.onward = true;
            nth.remove_suffix(1);
        }
        const std::optional<int> n = whole_int(nth);
        if (!n || *n < 1) throw UsageError("--fail " + whole + ": the call count after @ must be a positive integer");
        fault.nth = *n;
        rest = rest.substr(0, at);
    }
    fault.name = std::string(rest);
    if (fault.name.empty()) throw UsageError("--fail " + whole + ": no function name");
    if (!Host::is_call_name(fault.name)) throw UsageError("--fail " + whole + ": unknown host function " + fault.name);
    return fault;
}

Options parse_options(const std::vector<std::string>& args, const std::filesystem::path& default_app_dir) {
    Options opt;
    opt.app_dir = default_app_dir;
    bool options_done = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are too short for an option and count as the model
        // file, as does everything after the first "--".
        if (options_done || arg.size() < 2 || arg[0] != '-') {
            if (opt.model_file) throw UsageError("more than one model file: " + *opt.model_file + " and " + arg);
            opt.model_file = arg;
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        // --name VALUE or --name=VALUE
        std::string name = arg;
        std::optional<std::string> inline_value;
        // Only long options are split at the =, so "-h=1" stays whole and ends as an unknown
        // option.
        if (const size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        // Moves i past the value it takes, so a branch may call it only once. The next argument is
        // taken even when it starts with a dash: "--picks -1" fails the range check, not the
        // option lookup.
        auto value = [&]() -> std::string {
            if (inline_value) return *inline_value;
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            return args[++i];
        };
        auto no_value = [&] {
            if (inline_value) throw UsageError(name + " takes no value");
        };

        if (name == "--help" || name == "-h") {
            no_value();
            opt.help = true;
        } else if (name == "--json") {
            no_value();
            opt.json = true;
        } else if (name == "--trace") {
            no_value();
            opt.trace = true;
        } else if (name == "--app") {
            const std::string dir = value();
            // "--app=" arrives here as an empty inline value.
            if (dir.empty()) throw UsageError("--app needs a directory");
            opt.app_dir = dir;
        } else if (name == "--picks") {
            const std::string n = value();
            const std::optional<int> picks = whole_int(n);
            if (!picks || *picks < 0) throw UsageError("--picks " + n + ": expected a count of 0 or more");
            opt.picks = *picks;
        } else if (name == "--fail") {
            opt.faults.push_back(parse_fault(value()));
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
    // Checked after the loop because --help or --picks 0 may follow on the line. --help does not
    // stop the loop, so a bad argument beside it still throws.
    if (!opt.help && opt.picks > 0 && !opt.model_file) throw UsageError("missing model file");
    return opt;
}

std::string usage_text(const std::filesystem::path& default_app_dir) {
    return "Usage: tkhost [OPTION]... MODEL_FILE\n"
           "Plays the host around the add-in: loads and starts it, shows the menus,\n"
           "opens the models of MODEL_FILE (JSON), picks \"TEST\" in the \"TOOLS\" menu,\n"
           "shows each run's status and the selection buffer, and stops the add-in.\n"
           "The prompts are answered from standard input, a line each: a number, an\n"
           "empty line for no number; a line that is not a 32-bit integer is asked again.\n"
           "\n"
           "Options:\n"
           "  --app DIR          the add-in's application directory (default:\n"
           "                     " + default_app_dir.string() + ")\n"
           "  --picks N          pick \"TEST\" N times (default 1); with 0 the add-in is\n"
           "                     only started and stopped, and MODEL_FILE may be left out\n"
           "  --fail NAME[@N][=STATUS]\n"
           "                     make calls of host function NAME fail with STATUS\n"
           "                     (an integer or a name such as PRO_TK_BAD_INPUTS;\n"
           "                     default -1) without doing their work: the N-th call\n"
           "                     counted from the add-in's start, that call and every\n"
           "                     later one with @N+, every call without @N; repeatable\n"
           "  --json             print one JSON document instead of the text\n"
           "  --trace            write the host's call log to standard error\n"
           "  --help             show this text\n"
           "\n"
           "Exit status: 0 when the host ran (whatever the command returned), 1 when the\n"
           "add-in could not be loaded, 2 for a bad option or model file.\n";
}

}  // namespace tkhost
