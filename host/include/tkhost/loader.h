// Loads an add-in's shared library and starts and stops it through its two
// exported entries.
#ifndef TKHOST_LOADER_H
#define TKHOST_LOADER_H

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tk/handover.h"

namespace tkhost {

class Host;

// Thrown when a library cannot be loaded or lacks an entry; what() says which
// file and why.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StartArgs {
    std::vector<std::string> argv;
    std::string version = "1.0";
    std::string build = "sim";
};

struct StartResult {
    int status = 0;
    std::wstring error_text;  // what the start wrote into the error buffer
};

// A valid hand-over of this host's interface version with the given table
// and application directory (null: none), and no start-up arguments, version
// or build texts.
tk_handover make_handover(const tk_host_entry* entries, uint32_t entry_count, const char* app_dir = nullptr);

class Addin {
public:
    // Loads the library and finds both entries. Throws LoadError.
    explicit Addin(const std::filesystem::path& library);
    ~Addin();  // stops the add-in if started, then unloads it
    Addin(const Addin&) = delete;
    Addin& operator=(const Addin&) = delete;

    // Starts the add-in with the host's table and application directory.
    StartResult start(Host& host, const StartArgs& args = {});
    // Calls the start entry with a hand-over as given.
    StartResult start_raw(const tk_handover* handover);
    // Calls the stop entry (once per successful start).
    void stop();
    bool started() const { return started_; }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    void* handle_ = nullptr;
    tk_user_initialize_plus_fn start_ = nullptr;
    tk_user_terminate_plus_fn stop_ = nullptr;
    bool started_ = false;
    // What the current start handed over, kept alive until stop.
    tk_handover handover_{};
    std::string app_dir_;
    std::vector<std::string> argv_store_;
    std::vector<char*> argv_;
    std::string version_;
    std::string build_;
};

}  // namespace tkhost

#endif
