// The command line of the command-line host.
#ifndef TKHOST_OPTIONS_H
#define TKHOST_OPTIONS_H

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tkhost/host.h"

namespace tkhost {

// A command line that cannot be run; what() says why, in one line.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::filesystem::path app_dir;             // where the add-in's library and texts lie
    int picks = 1;                             // how many times "TEST" is picked
    std::optional<std::string> model_file;     // none: no models (only with no picks)
    bool json = false;                         // one JSON document instead of the text
    bool trace = false;                        // the call log on standard error
    bool help = false;
    std::vector<Fault> faults;
};

// Reads the arguments after the program name. default_app_dir is the
// application directory when --app is not given. Throws UsageError.
Options parse_options(const std::vector<std::string>& args, const std::filesystem::path& default_app_dir);

// Reads NAME[@N[+]][=STATUS]. Throws UsageError.
Fault parse_fault(std::string_view arg);

// The text of --help.
std::string usage_text(const std::filesystem::path& default_app_dir);

}  // namespace tkhost

#endif
