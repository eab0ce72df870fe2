// The exported start and stop entries, and the slots through which the
// forwarders reach the host.
#include "library.h"

#include <cstdlib>
#include <cstring>

#include "tk/toolkit.h"

namespace tk_library {

tk_host_fn slots[call_count];

namespace {

const char* const call_names[call_count] = {
#define TK_FN(result, name, params, args) #name,
#define TK_FN_VA(result, name, params, args, last) #name,
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA
};

const tk_host_entry* table = nullptr;
uint32_t table_count = 0;
// A name that was looked up and not found is not looked up again until the
// next start.
bool missing[call_count];

// Long enough for any directory whose resource path can be stored at all.
char app_dir_buf[PRO_PATH_SIZE * 4];
bool app_dir_set = false;
bool app_dir_long = false;

void write_error(ProWchar* error_text, const wchar_t* text) {
    if (error_text == nullptr) return;
    size_t n = 0;
    for (; text[n] != L'\0' && n + 1 < TK_ERROR_TEXT_SIZE; ++n) error_text[n] = text[n];
    error_text[n] = L'\0';
}

}  // namespace

tk_host_fn resolve_slow(CallIndex idx) {
    if (table == nullptr || missing[idx]) return nullptr;
    for (uint32_t i = 0; i < table_count; ++i) {
        const tk_host_entry& e = table[i];
        if (e.name != nullptr && std::strcmp(e.name, call_names[idx]) == 0 && e.fn != nullptr) {
            slots[idx] = e.fn;
            return e.fn;
        }
    }
    missing[idx] = true;
    return nullptr;
}

void bind(const tk_host_entry* entries, uint32_t count) {
    unbind();
    table = entries;
    table_count = entries != nullptr ? count : 0;
}

void unbind() {
    table = nullptr;
    table_count = 0;
    for (int i = 0; i < call_count; ++i) {
        slots[i] = nullptr;
        missing[i] = false;
    }
    app_dir_set = false;
    app_dir_long = false;
    app_dir_buf[0] = '\0';
}

const char* app_dir() { return app_dir_set ? app_dir_buf : nullptr; }

bool app_dir_too_long() { return app_dir_long; }

bool set_app_dir(const char* dir) {
    app_dir_set = false;
    app_dir_long = false;
    if (dir == nullptr) return false;
    size_t len = std::strlen(dir);
    if (len >= sizeof app_dir_buf) {
        app_dir_long = true;
        return false;
    }
    std::memcpy(app_dir_buf, dir, len + 1);
    app_dir_set = true;
    return true;
}

}  // namespace tk_library

extern "C" TK_EXPORT int user_initialize_plus(const tk_handover* handover, ProWchar* error_text) {
    using namespace tk_library;
    if (handover == nullptr) {
        write_error(error_text, L"start refused: no hand-over from the host");
        return PRO_TK_BAD_INPUTS;
    }
    if (handover->magic != TK_HANDOVER_MAGIC) {
        write_error(error_text, L"start refused: the hand-over has a wrong magic number");
        return PRO_TK_BAD_INPUTS;
    }
    if (handover->major != TK_HANDOVER_MAJOR) {
        write_error(error_text, L"start refused: the host speaks another major interface version");
        return PRO_TK_BAD_INPUTS;
    }
    if (handover->size < TK_HANDOVER_MIN_SIZE) {
        write_error(error_text, L"start refused: the hand-over structure is too small");
        return PRO_TK_BAD_INPUTS;
    }
    if (handover->entries == nullptr && handover->entry_count != 0) {
        write_error(error_text, L"start refused: the hand-over counts entries but has no table");
        return PRO_TK_BAD_INPUTS;
    }

    bind(handover->entries, handover->entry_count);
    // A directory too long to record leaves none: the resource path then
    // cannot be set up, and the add-in is still started.
    set_app_dir(handover->app_dir);

    // The add-in gets a copy of the version text that lives for this call only.
    char* version = nullptr;
    if (handover->version != nullptr) {
        size_t len = std::strlen(handover->version);
        version = static_cast<char*>(std::malloc(len + 1));
        if (version == nullptr) {
            unbind();
            write_error(error_text, L"start refused: out of memory");
            return PRO_TK_OUT_OF_MEMORY;
        }
        std::memcpy(version, handover->version, len + 1);
    }
    int status = user_initialize(handover->argc, handover->argv, version, const_cast<char*>(handover->build),
                                 error_text);
    std::free(version);
    // A start that the add-in refused leaves nothing bound, as a stop does.
    if (status != PRO_TK_NO_ERROR) unbind();
    return status;
}

extern "C" TK_EXPORT void user_terminate_plus(void) {
    user_terminate();
    tk_library::unbind();
}
