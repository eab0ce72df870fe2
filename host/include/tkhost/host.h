// The simulated host: models, selection buffer, message area, commands and
// menus, dialogs, host arrays, UI resource path, call log and fault injection.
// Its functions are handed to an add-in through the table that table() gives.
//
// One Host is active at a time: its constructor makes it the one the host
// functions act on, its destructor ends that. Everything runs on one thread.
#ifndef TKHOST_HOST_H
#define TKHOST_HOST_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tk/handover.h"

namespace tkhost {

struct GeomItem {
    int type = 0;
    int id = 0;
};

struct Feature {
    int id = 0;
    int type = 0;
    ProFeatStatus status = PRO_FEAT_ACTIVE;
    std::vector<GeomItem> items;
};

}  // namespace tkhost

// The host's objects behind the interface's opaque handles.
struct tk_view {
    std::string name;
    tk_model* drawing = nullptr;
    tk_model* solid = nullptr;  // null: the view shows no solid
};

struct tk_model {
    std::string name;
    ProMdlType type = PRO_MDL_PART;
    std::vector<tkhost::Feature> features;               // solids: in the host's order
    std::unordered_map<int, size_t> feature_index;       // feature id -> index in features
    std::unordered_map<int, std::pair<size_t, size_t>> item_index;  // item id -> (feature, item)
    std::vector<std::unique_ptr<tk_view>> views;         // drawings: in order
};

struct tk_selection {
    int serial = 0;
    ProModelitem item{};
};

struct tk_command {
    int serial = 0;
    std::string name;
    uiCmdCmdActFn action = nullptr;
    uiCmdPriority priority = 0;
    uiCmdAccessFn access = nullptr;
    ProBoolean allow_in_non_active_window = PRO_B_FALSE;
    ProBoolean allow_in_accessory_window = PRO_B_FALSE;
};

namespace tkhost {

// One host call as the host saw it. Arguments are rendered as text:
//   integers as numbers (5, -1), texts quoted ("TOOLS"), wide texts as L"...",
//   null pointers as null, host handles by what they are (mdl:BRACKET,
//   view:FRONT, cmd#1, sel#3, array#2), a model item as item(type,id,OWNER),
//   a range as [lo,hi], functions as fn, any other pointer as ptr, and an
//   out-parameter as & (or &array#2 for the address of an array handle).
struct Call {
    std::string name;
    std::vector<std::string> args;
    ProError result = PRO_TK_NO_ERROR;
    bool faulted = false;  // failed by fault injection, without doing its work
    std::string str() const;  // name(arg, arg, ...) -> result
};

// Make calls of a host function fail with a status, without doing their work.
struct Fault {
    std::string name;  // a call of the api list
    int nth = 0;       // 1-based count of that function's calls; 0: every call
    bool onward = false;  // with nth: that call and every later one
    ProError status = PRO_TK_GENERAL_ERROR;
};

enum class ArrayOwner { addin, host };

struct Button {
    std::string menu;
    std::string name;
    std::string label_key;
    std::string help_key;
    std::string label;  // the label key's text in the message file
    std::string help;   // the help key's text in the message file
    tk_command* command = nullptr;
    std::wstring file;
};

struct Menu {
    std::string name;
    std::vector<Button> buttons;
};

struct DialogExit {
    const void* dialog = nullptr;  // the very pointer passed
    std::string name;
    int status = 0;
};

struct PickResult {
    bool ran = false;    // the command's action was called
    int status = 0;      // its result, when it ran
    std::string reason;  // why it did not run
};

// One entry of a message file.
struct MessageEntry {
    std::string key;
    std::string text;
    std::string translation;
};

// Thrown for a message file that breaks the format; what() names the file and
// the line.
struct MessageFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a message file: entries of four lines each (key, text, translation,
// a line "#" alone). CR before LF is dropped. Throws MessageFileError.
std::map<std::string, MessageEntry> parse_message_file(std::string_view content, const std::string& file_name);

// Replaces %0s to %9s with the text arguments of that index.
std::string format_message(std::string_view text, const std::vector<std::string>& args);

// The number of text arguments a message text reads: one more than its highest
// placeholder index, 0 when it has none.
int message_arg_count(std::string_view text);

// Wide and UTF-8 texts, either wchar_t width.
std::string narrow(const std::wstring& wide);
std::wstring widen(const std::string& utf8);

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The active host, or null.
    static Host* active();

    // --- The table handed to an add-in, generated from the api list.
    static const tk_host_entry* table();
    static uint32_t table_size();

    // --- Registration of the add-in: its application directory. Message
    // files are found in its "text" directory.
    void set_app_dir(const std::filesystem::path& dir);
    const std::filesystem::path& app_dir() const;

    // --- Models. Names are unique; feature ids unique in their solid; item
    // ids unique in their solid. Throws std::invalid_argument otherwise.
    ProMdl add_model(const std::string& name, ProMdlType type);
    void add_feature(ProMdl solid, Feature feature);
    void add_view(ProMdl drawing, const std::string& name, ProMdl solid);
    ProMdl find_model(const std::string& name) const;
    std::vector<ProMdl> models() const;
    void set_current(ProMdl mdl);  // null: no current model
    ProMdl current() const;

    // --- Answers to ProMessageIntegerRead: each is a line, or nullopt for the
    // end of the answers.
    void set_answers(std::vector<std::optional<std::string>> answers);
    void set_answer_source(std::function<std::optional<std::string>()> source);

    // --- What the host saw.
    const std::vector<Call>& calls() const;
    std::vector<std::string> call_names() const;
    void clear_calls();
    // Whether calls are recorded (on from the start); calls are counted for
    // fault injection either way.
    void set_logging(bool on);
    // The message area: one line per message shown, oldest first.
    const std::vector<std::string>& messages() const;
    void clear_messages();
    // The selection buffer, in order.
    std::vector<ProModelitem> selection_buffer() const;
    // Selections allocated and not yet freed (in the buffer or not).
    size_t live_selections() const;
    const std::optional<std::wstring>& resource_path() const;
    const std::vector<DialogExit>& dialog_exits() const;

    // --- Dialogs: a dialog exists from open_dialog until it is exited.
    void open_dialog(const std::string& name);
    bool dialog_open(const std::string& name) const;

    // --- Commands and menus.
    const std::vector<Menu>& menus() const;
    const tk_command* find_command(const std::string& name) const;
    std::vector<const tk_command*> commands() const;
    // The state the button's command's access function answers.
    uiCmdAccessState button_state(const Button& button) const;
    // Picks the button with this label in this menu: asks its access function
    // and, when it answers ACCESS_AVAILABLE, calls the command's action.
    PickResult pick(const std::string& menu, const std::string& label);

    // --- Host arrays.
    // Allocates an array as ProArrayAlloc does, owned as given.
    ProError array_alloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array, ArrayOwner owner);
    // Sets the size; an enlargement always moves the array and updates *p_array.
    ProError array_resize(ProArray* p_array, int size);
    ProError array_free(ProArray* p_array, ArrayOwner owner);
    bool array_live(ProArray array) const;
    size_t live_arrays(ArrayOwner owner) const;

    // --- Fault injection. Calls are counted per function from the host's
    // creation or the last reset_call_counts(). Throws std::invalid_argument
    // for a name that is not a call of the api list.
    void add_fault(const Fault& fault);
    void clear_faults();
    void reset_call_counts();
    static bool is_call_name(const std::string& name);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tkhost

#endif
