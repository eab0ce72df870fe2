// The host's state behind Host, shared by the host's source files.
#ifndef TKHOST_HOST_IMPL_H
#define TKHOST_HOST_IMPL_H

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "tkhost/host.h"

namespace tkhost {

// The header that sits before the first element of every host array.
struct alignas(std::max_align_t) ArrayHeader {
    int size = 0;
    int elem_size = 0;
    int growth = 1;
    int capacity = 0;
    ArrayOwner owner = ArrayOwner::addin;
    int serial = 0;
};

// A message file as read: its entries, or why it was refused.
using MessageFile = std::variant<std::map<std::string, MessageEntry>, std::string>;

struct Host::Impl {
    std::filesystem::path app_dir;

    // Models, at stable addresses, in creation order.
    std::vector<std::unique_ptr<tk_model>> models;
    std::unordered_map<std::string, tk_model*> model_by_name;
    std::unordered_set<const tk_model*> model_set;
    std::unordered_set<const tk_view*> view_set;
    tk_model* current = nullptr;

    // Host arrays: handle -> header.
    std::unordered_map<const void*, ArrayHeader*> arrays;
    int array_serial = 0;
    // The view array that the host handed out last for each drawing.
    std::unordered_map<const tk_model*, ProArray> view_arrays;

    // Selections: every live one, and the buffer in order.
    std::unordered_map<const tk_selection*, std::unique_ptr<tk_selection>> selections;
    std::vector<tk_selection*> buffer;
    std::unordered_set<const tk_selection*> in_buffer;
    int selection_serial = 0;

    // Messages.
    std::map<std::string, MessageFile> message_files;  // by UTF-8 file name
    std::vector<std::string> message_area;
    std::function<std::optional<std::string>()> answers;

    // Commands and menus.
    std::vector<std::unique_ptr<tk_command>> commands;
    std::unordered_set<const tk_command*> command_set;
    std::vector<Menu> menus;

    // User interface.
    std::optional<std::wstring> resource_path;
    std::vector<std::string> open_dialogs;
    std::vector<DialogExit> dialog_exits;

    // Call log and faults.
    std::vector<Call> calls;
    bool logging = true;
    std::vector<Fault> faults;
    std::unordered_map<std::string, int> call_counts;

    Impl();
    ~Impl();

    bool model_live(const void* mdl) const { return mdl != nullptr && model_set.count(static_cast<const tk_model*>(mdl)) != 0; }
    bool view_live(const void* view) const { return view != nullptr && view_set.count(static_cast<const tk_view*>(view)) != 0; }
    bool selection_live(const void* sel) const {
        return sel != nullptr && selections.count(static_cast<const tk_selection*>(sel)) != 0;
    }
    bool command_live(const void* cmd) const { return cmd != nullptr && command_set.count(static_cast<const tk_command*>(cmd)) != 0; }
    ArrayHeader* array_header(const void* array) const;

    // Counts the call and says whether a fault makes it fail, with which status.
    std::optional<ProError> fault_for(const std::string& name);

    // Finds (reading and parsing it on first use) a message file of the text
    // directory. Returns the entries, or null with the status of the refusal.
    const std::map<std::string, MessageEntry>* message_file(const std::wstring& file_name, ProError& status);

    // Rendering of arguments for the call log.
    std::string render_model(const void* mdl) const;
    std::string render_view(const void* view) const;
    std::string render_command(const void* cmd) const;
    std::string render_selection(const void* sel) const;
    std::string render_array(const void* array) const;
    std::string render_array_out(const void* p_array) const;  // address of an array handle
    std::string render_item(const ProModelitem* item) const;
};

// The text shown for a message entry: the translation when it has one.
inline const std::string& shown_text(const MessageEntry& e) { return e.translation.empty() ? e.text : e.translation; }

std::string quote(const std::string& text);
std::string render_text(const char* text);
std::string render_wide(const ProWchar* text);
std::string render_out(const void* p);  // & or null
std::string render_ptr(const void* p);  // ptr or null

}  // namespace tkhost

#endif
