// Loads an add-in's shared library, finds its two entries, and starts and
// stops it with the host's table.
#include "tkhost/loader.h"

#include <system_error>

#include "tkhost/host.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tkhost {

namespace {

#if defined(_WIN32)
std::string last_error() {
    DWORD code = GetLastError();
    return std::system_category().message(static_cast<int>(code));
}

void* open_library(const std::filesystem::path& path, std::string& why) {
    HMODULE h = LoadLibraryW(path.wstring().c_str());
    if (h == nullptr) why = last_error();
    return reinterpret_cast<void*>(h);
}

void* find_entry(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* open_library(const std::filesystem::path& path, std::string& why) {
    int flags = RTLD_NOW | RTLD_LOCAL;
#if defined(TK_KEEP_LOADED)
    // Under the sanitizers the library stays mapped after unloading, so that
    // reports at exit still show its frames.
    flags |= RTLD_NODELETE;
#endif
    void* h = dlopen(path.c_str(), flags);
    if (h == nullptr) {
        const char* e = dlerror();
        why = e != nullptr ? e : "unknown error";
    }
    return h;
}

void* find_entry(void* handle, const char* name) { return dlsym(handle, name); }

void close_library(void* handle) { dlclose(handle); }
#endif

}  // namespace

tk_handover make_handover(const tk_host_entry* entries, uint32_t entry_count, const char* app_dir) {
    tk_handover h{};
    h.magic = TK_HANDOVER_MAGIC;
    h.major = TK_HANDOVER_MAJOR;
    h.minor = TK_HANDOVER_MINOR;
    h.size = sizeof(tk_handover);
    h.entry_count = entry_count;
    h.entries = entries;
    h.app_dir = app_dir;
    return h;
}

Addin::Addin(const std::filesystem::path& library) : path_(library) {
    std::error_code ec;
    if (!std::filesystem::exists(library, ec))
        throw LoadError("cannot load add-in " + library.string() + ": file not found");
    std::string why;
    handle_ = open_library(library, why);
    if (handle_ == nullptr) throw LoadError("cannot load add-in " + library.string() + ": " + why);
    start_ = reinterpret_cast<tk_user_initialize_plus_fn>(find_entry(handle_, TK_START_ENTRY));
    stop_ = reinterpret_cast<tk_user_terminate_plus_fn>(find_entry(handle_, TK_STOP_ENTRY));
    if (start_ == nullptr || stop_ == nullptr) {
        close_library(handle_);
        handle_ = nullptr;
        throw LoadError("cannot use add-in " + library.string() + ": it lacks the entry " +
                        (start_ == nullptr ? TK_START_ENTRY : TK_STOP_ENTRY));
    }
}

Addin::~Addin() {
    stop();
    if (handle_ != nullptr) close_library(handle_);
}

StartResult Addin::start(Host& host, const StartArgs& args) {
    if (started_) throw std::logic_error("the add-in is started already");
    app_dir_ = host.app_dir().string();
    argv_store_ = args.argv;
    argv_.clear();
    for (std::string& a : argv_store_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    version_ = args.version;
    build_ = args.build;

    handover_ = make_handover(Host::table(), Host::table_size(), app_dir_.empty() ? nullptr : app_dir_.c_str());
    handover_.argc = static_cast<int>(argv_store_.size());
    handover_.argv = argv_.data();
    handover_.version = version_.c_str();
    handover_.build = build_.c_str();
    return start_raw(&handover_);
}

StartResult Addin::start_raw(const tk_handover* handover) {
    if (started_) throw std::logic_error("the add-in is started already");
    ProWchar error_text[TK_ERROR_TEXT_SIZE] = {};
    StartResult r;
    r.status = start_(handover, error_text);
    error_text[TK_ERROR_TEXT_SIZE - 1] = L'\0';
    r.error_text = error_text;
    started_ = r.status == PRO_TK_NO_ERROR;
    return r;
}

void Addin::stop() {
    if (!started_) return;
    started_ = false;
    stop_();
}

}  // namespace tkhost
