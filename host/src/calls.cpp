// The host's TOOLKIT functions, one per call of the api list, and the table
// handed to an add-in. Every call is logged with its arguments as the host
// received them, counted for fault injection, and then does its work on the
// active host.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "host_impl.h"
#include "tk/toolkit.h"

namespace tkhost {

namespace {

// Records one call: the entry is made when the call starts, so that calls the
// host makes back into the add-in (visit actions) log after it, and its
// result is filled in when the call returns.
class Logged {
public:
    // The entry is remembered by index, not by pointer, because calls logged during this one can
    // make the vector reallocate. With logging off the index stays npos and the other methods
    // leave the log alone.
    Logged(Host::Impl& h, const char* name, std::vector<std::string> args) : h_(h), name_(name) {
        if (h_.logging) {
            index_ = h_.calls.size();
            h_.calls.push_back(Call{name, std::move(args), PRO_TK_NO_ERROR, false});
        }
    }
    // The fault for this call, if one is set; the call then fails without
    // doing its work.
    std::optional<ProError> fault() {
        // The fault is looked up with logging on or off, since calls are counted either way.
        std::optional<ProError> f = h_.fault_for(name_);
        if (f && index_ != npos) h_.calls[index_].faulted = true;
        return f;
    }
    // Hands its argument back so that each exit can be written as return log.done(...). A return
    // that bypassed it would leave the entry showing PRO_TK_NO_ERROR.
    ProError done(ProError result) {
        if (index_ != npos) h_.calls[index_].result = result;
        return result;
    }
    // For arguments that become known only after the call has begun, such as the variable ones of
    // ProMessageDisplay.
    void add_arg(std::string arg) {
        if (index_ != npos) h_.calls[index_].args.push_back(std::move(arg));
    }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    Host::Impl& h_;
    const char* name_;
    size_t index_ = npos;
};

Host::Impl* active_impl() {
    Host* host = Host::active();
    return host == nullptr ? nullptr : &host->impl();
}

// Starts a host function's body: the active host, the log entry (its
// arguments rendered only while the log is on) and the fault check.
#define TK_BEGIN(name, ...)                                    \
    Host::Impl* hp = active_impl();                            \
    if (hp == nullptr) return PRO_TK_GENERAL_ERROR;            \
    Host::Impl& h = *hp;                                       \
    Logged log(h, #name, h.logging ? std::vector<std::string>{__VA_ARGS__} : std::vector<std::string>{}); \
    if (std::optional<ProError> f = log.fault()) return log.done(*f)

std::string num(long long v) { return std::to_string(v); }

bool is_solid(const tk_model* m) { return m->type == PRO_MDL_PART || m->type == PRO_MDL_ASSEMBLY; }

// Gives a usable pointer only for a model the host knows; callers test for null before they read
// any field of a handle from the add-in.
tk_model* live_model(Host::Impl& h, const void* p) {
    return h.model_live(p) ? const_cast<tk_model*>(static_cast<const tk_model*>(p)) : nullptr;
}

// The feature behind a model item, or null when it is not one of a live solid.
const Feature* feature_of(Host::Impl& h, const ProModelitem* item) {
    // The result points into the solid's features vector, so it holds only as long as that vector
    // is not changed.
    if (item == nullptr || item->type != PRO_FEATURE) return nullptr;
    tk_model* solid = live_model(h, item->owner);
    if (solid == nullptr || !is_solid(solid)) return nullptr;
    auto it = solid->feature_index.find(item->id);
    return it == solid->feature_index.end() ? nullptr : &solid->features[it->second];
}

// An answer as a 32-bit integer: optional blanks, an optional sign, digits.
std::optional<int> parse_int32(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r");
    size_t e = text.find_last_not_of(" \t\r");
    if (b == std::string::npos) return std::nullopt;
    std::string t = text.substr(b, e - b + 1);
    // i stands at the first digit, after an optional sign; a sign alone leaves nothing to read and
    // is refused.
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    // Leading zeros do not count towards the length that bounds the value.
    while (i + 1 < t.size() && t[i] == '0') ++i;
    // With 12 digits at most, the sum below cannot overflow a long long. Since leading zeros are
    // skipped first, a long "0000000000000007" still reads as 7.
    if (t.size() - i > 12) return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    // The sign is applied in the wider type before the range check, so -2147483648 is accepted
    // although 2147483648 is not.
    if (t[0] == '-') v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// An empty text counts as blank too.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r") == std::string::npos; }

// --- Models and drawings

ProError host_ProMdlCurrentGet(ProMdl* p_mdl) {
    // TK_BEGIN puts h and log in scope for the body. With no active host it returns
    // PRO_TK_GENERAL_ERROR before anything is logged, and with a fault set it returns before the
    // arguments are checked.
    TK_BEGIN(ProMdlCurrentGet, render_out(p_mdl));
    if (p_mdl == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    if (h.current == nullptr) return log.done(PRO_TK_E_NOT_FOUND);
    *p_mdl = h.current;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProMdlTypeGet(ProMdl mdl, ProMdlType* p_type) {
    TK_BEGIN(ProMdlTypeGet, h.render_model(mdl), render_out(p_type));
    tk_model* m = live_model(h, mdl);
    if (m == nullptr || p_type == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    *p_type = m->type;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProDrawingViewsCollect(ProDrawing drawing, ProView** p_views) {
    TK_BEGIN(ProDrawingViewsCollect, h.render_model(drawing), render_out(p_views));
    tk_model* d = live_model(h, drawing);
    if (d == nullptr || d->type != PRO_MDL_DRAWING || p_views == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    Host* host = Host::active();
    ProArray array = nullptr;
    // The array is owned by the host, so the add-in may read it but cannot free it. A drawing
    // without views gives a live array of size 0.
    ProError status = host->array_alloc(static_cast<int>(d->views.size()), sizeof(ProView), 1, &array, ArrayOwner::host);
    if (status != PRO_TK_NO_ERROR) return log.done(status);
    auto* views = static_cast<ProView*>(array);
    for (size_t i = 0; i < d->views.size(); ++i) views[i] = d->views[i].get();
    // The host keeps the view array it handed out last for each drawing and
    // releases the one before.
    auto it = h.view_arrays.find(d);
    // The previous array is freed only after the new one was allocated, so a failed call leaves
    // the earlier result usable. After a successful call for the same drawing, the earlier pointer
    // is stale.
    if (it != h.view_arrays.end()) host->array_free(&it->second, ArrayOwner::host);
    h.view_arrays[d] = array;
    *p_views = views;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProDrawingViewSolidGet(ProDrawing drawing, ProView view, ProSolid* p_solid) {
    TK_BEGIN(ProDrawingViewSolidGet, h.render_model(drawing), h.render_view(view), render_out(p_solid));
    tk_model* d = live_model(h, drawing);
    // The view must be known to be live before its drawing field is read, and it must belong to
    // this very drawing.
    if (d == nullptr || d->type != PRO_MDL_DRAWING || !h.view_live(view) || view->drawing != d || p_solid == nullptr)
        return log.done(PRO_TK_BAD_INPUTS);
    // A view that shows no solid is a valid view, so this is a "not found" and not a bad input.
    if (view->solid == nullptr) return log.done(PRO_TK_E_NOT_FOUND);
    *p_solid = view->solid;
    return log.done(PRO_TK_NO_ERROR);
}

// --- Host arrays

ProError host_ProArrayAlloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array) {
    TK_BEGIN(ProArrayAlloc, num(n_objs), num(obj_size), num(reallocation_size), render_out(p_array));
    // Marked as the add-in's, which is what lets ProArrayFree release it and what live_arrays
    // counts separately from the host's own arrays.
    return log.done(Host::active()->array_alloc(n_objs, obj_size, reallocation_size, p_array, ArrayOwner::addin));
}

ProError host_ProArraySizeGet(ProArray array, int* p_size) {
    TK_BEGIN(ProArraySizeGet, h.render_array(array), render_out(p_size));
    // Works for arrays of either owner, including the view array from ProDrawingViewsCollect.
    ArrayHeader* a = h.array_header(array);
    if (a == nullptr || p_size == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    *p_size = a->size;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProArrayFree(ProArray* p_array) {
    TK_BEGIN(ProArrayFree, h.render_array_out(p_array));
    return log.done(Host::active()->array_free(p_array, ArrayOwner::addin));
}

// --- Features

ProError host_ProSolidFeatstatusGet(ProSolid solid, int** p_feat_id_array, ProFeatStatus** p_status_array,
                                    int* p_num_features) {
    TK_BEGIN(ProSolidFeatstatusGet, h.render_model(solid), h.render_array_out(p_feat_id_array),
             h.render_array_out(p_status_array), render_out(p_num_features));
    tk_model* s = live_model(h, solid);
    if (s == nullptr || !is_solid(s) || p_feat_id_array == nullptr || p_status_array == nullptr ||
        p_num_features == nullptr)
        return log.done(PRO_TK_BAD_INPUTS);
    // The caller must pass two arrays that are already live, whatever their size; they are resized
    // here to one element per feature.
    ArrayHeader* ids = h.array_header(*p_feat_id_array);
    ArrayHeader* sts = h.array_header(*p_status_array);
    // The same array may not serve for both, and the element sizes must fit, since the loop below
    // writes through typed pointers.
    if (ids == nullptr || sts == nullptr || ids == sts || ids->elem_size != sizeof(int) ||
        sts->elem_size != sizeof(ProFeatStatus))
        return log.done(PRO_TK_BAD_INPUTS);
    Host* host = Host::active();
    int n = static_cast<int>(s->features.size());
    // array_resize takes a ProArray address while the caller's variables are typed pointers, so it
    // works on local copies that are then stored back.
    ProArray id_array = *p_feat_id_array;
    ProArray status_array = *p_status_array;
    // The new handle is stored back at once, before the second resize: enlarging frees the old
    // block, and if the status array then fails, the caller must still hold a live id array.
    if (host->array_resize(&id_array, n) != PRO_TK_NO_ERROR) return log.done(PRO_TK_OUT_OF_MEMORY);
    *p_feat_id_array = static_cast<int*>(id_array);
    if (host->array_resize(&status_array, n) != PRO_TK_NO_ERROR) return log.done(PRO_TK_OUT_OF_MEMORY);
    *p_status_array = static_cast<ProFeatStatus*>(status_array);
    // The two arrays run in parallel: element i of each describes the feature at place i in the
    // host's order.
    for (int i = 0; i < n; ++i) {
        (*p_feat_id_array)[i] = s->features[static_cast<size_t>(i)].id;
        (*p_status_array)[i] = s->features[static_cast<size_t>(i)].status;
    }
    *p_num_features = n;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProFeatureInit(ProSolid solid, int feat_id, ProFeature* p_feature) {
    TK_BEGIN(ProFeatureInit, h.render_model(solid), num(feat_id), render_out(p_feature));
    tk_model* s = live_model(h, solid);
    if (s == nullptr || !is_solid(s) || p_feature == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    // The caller's item is written only once the id is known to exist; on failure it stays as it
    // was.
    if (s->feature_index.count(feat_id) == 0) return log.done(PRO_TK_E_NOT_FOUND);
    p_feature->type = PRO_FEATURE;
    p_feature->id = feat_id;
    p_feature->owner = s;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProFeatureTypeGet(ProFeature* p_feature, ProFeattype* p_type) {
    TK_BEGIN(ProFeatureTypeGet, h.render_item(p_feature), render_out(p_type));
    const Feature* f = feature_of(h, p_feature);
    if (f == nullptr || p_type == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    *p_type = f->type;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProFeatureGeomitemVisit(ProFeature* p_feature, ProType item_type, ProGeomitemAction action,
                                      ProGeomitemFilter filter, ProAppData app_data) {
    // If app_data happens to be a live model it is logged by name, otherwise as a plain pointer.
    TK_BEGIN(ProFeatureGeomitemVisit, h.render_item(p_feature), num(item_type), action ? "fn" : "null",
             filter ? "fn" : "null", h.model_live(app_data) ? h.render_model(app_data) : render_ptr(app_data));
    // f is not used again once the items are copied, as a callback could change the features it
    // points into.
    const Feature* f = feature_of(h, p_feature);
    if (f == nullptr || action == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    // The items are copied first: the visit action may call back into the host.
    std::vector<GeomItem> items;
    for (const GeomItem& g : f->items)
        if (g.type == item_type) items.push_back(g);
    // "Not found" means that the feature has no item of this type. If items exist but the filter
    // skips them all, the visit ends with PRO_TK_NO_ERROR.
    if (items.empty()) return log.done(PRO_TK_E_NOT_FOUND);
    // Read before the first callback, so the visit no longer depends on the caller's p_feature.
    tk_model* owner = p_feature->owner;
    for (const GeomItem& g : items) {
        // The item lives only for this round of the loop; a callback that wants to keep it must
        // copy it, not its address.
        ProGeomitem item{g.type, g.id, owner};
        if (filter != nullptr) {
            ProError fs = filter(&item, app_data);
            // PRO_TK_CONTINUE from the filter skips just this item; another status except
            // PRO_TK_NO_ERROR ends the visit and becomes its result.
            if (fs == PRO_TK_CONTINUE) continue;
            if (fs != PRO_TK_NO_ERROR) return log.done(fs);
        }
        ProError as = action(&item, PRO_TK_NO_ERROR, app_data);
        // Unlike for the filter, PRO_TK_CONTINUE from the action also ends the visit: whatever
        // differs from PRO_TK_NO_ERROR is returned at once.
        if (as != PRO_TK_NO_ERROR) return log.done(as);
    }
    return log.done(PRO_TK_NO_ERROR);
}

// --- Selections

ProError host_ProSelectionAlloc(ProAsmcomppath* p_cmp_path, ProModelitem* p_mdl_item, ProSelection* p_selection) {
    TK_BEGIN(ProSelectionAlloc, render_ptr(p_cmp_path), h.render_item(p_mdl_item), render_out(p_selection));
    if (p_mdl_item == nullptr || p_selection == nullptr || !h.model_live(p_mdl_item->owner))
        return log.done(PRO_TK_BAD_INPUTS);
    auto sel = std::make_unique<tk_selection>();
    sel->serial = ++h.selection_serial;
    // The model item is copied, so the caller's own may go out of scope while the selection lives.
    sel->item = *p_mdl_item;
    tk_selection* raw = sel.get();
    // The map owns the selection under its own address. The raw pointer is taken beforehand
    // because sel is empty after the move.
    h.selections.emplace(raw, std::move(sel));
    *p_selection = raw;
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProSelbufferClear(void) {
    TK_BEGIN(ProSelbufferClear);
    // Clearing the buffer also destroys the selections in it, so their handles are dead
    // afterwards. Selections that were allocated but never added stay live. The loop must run
    // before the buffer is emptied, as it reads the handles from there.
    for (tk_selection* s : h.buffer) h.selections.erase(s);
    h.buffer.clear();
    h.in_buffer.clear();
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProSelbufferSelectionAdd(ProSelection selection) {
    TK_BEGIN(ProSelbufferSelectionAdd, h.render_selection(selection));
    if (!h.selection_live(selection)) return log.done(PRO_TK_BAD_INPUTS);
    // in_buffer mirrors the buffer for quick membership tests, while the vector keeps the order.
    // Both must change together, or a selection could be refused or added twice.
    if (h.in_buffer.count(selection) != 0) return log.done(PRO_TK_E_FOUND);
    h.buffer.push_back(selection);
    h.in_buffer.insert(selection);
    return log.done(PRO_TK_NO_ERROR);
}

// --- Messages

ProError host_ProMessageDisplay(const ProWchar* file_name, const char* key, va_list ap) {
    TK_BEGIN(ProMessageDisplay, render_wide(file_name), render_text(key));
    if (file_name == nullptr || key == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    ProError status = PRO_TK_NO_ERROR;
    // On failure the result is null and status holds the reason, which is passed on to the add-in.
    const auto* entries = h.message_file(file_name, status);
    if (entries == nullptr) return log.done(status);
    auto it = entries->find(key);
    if (it == entries->end()) return log.done(PRO_TK_E_NOT_FOUND);
    const std::string& text = shown_text(it->second);
    // The text arguments are read as the entry's placeholders say.
    std::vector<std::string> args;
    // The larger count of the two texts is read, so the log shows each argument the entry names.
    // If the text reads %0s and %1s but the translation only %0s, two arguments are taken.
    int n = std::max(message_arg_count(it->second.text), message_arg_count(text));
    va_list copy;
    // Reading goes through a copy, so the caller's va_list is not advanced.
    va_copy(copy, ap);
    for (int i = 0; i < n; ++i) {
        // The add-in must have passed at least n arguments, each a const char*; a variable
        // argument list carries neither count nor types to check.
        const char* arg = va_arg(copy, const char*);
        log.add_arg(render_text(arg));
        // A null argument is logged as null but shown as an empty text, since a std::string cannot
        // be built from null.
        args.push_back(arg != nullptr ? arg : "");
    }
    va_end(copy);
    h.message_area.push_back(format_message(text, args));
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProMessageIntegerRead(const int* range, int* p_value) {
    TK_BEGIN(ProMessageIntegerRead, range != nullptr ? "[" + num(range[0]) + "," + num(range[1]) + "]" : "null",
             render_out(p_value));
    // A reversed range is refused up front; no number could satisfy it, and the loop below would
    // turn down every answer. Equal bounds are allowed.
    if (p_value == nullptr || (range != nullptr && range[0] > range[1])) return log.done(PRO_TK_BAD_INPUTS);
    // An answer that is not a number in range is refused and asked again; no
    // answer leaves the value as it was.
    for (;;) {
        // With no answer source set, the call behaves as if the answers had ended, so it cannot
        // wait for ever.
        std::optional<std::string> answer = h.answers ? h.answers() : std::nullopt;
        // A blank answer quits just like the end of the answers.
        if (!answer || blank(*answer)) return log.done(PRO_TK_MSG_USER_QUIT);
        std::optional<int> v = parse_int32(*answer);
        if (!v) {
            h.message_area.push_back("\"" + *answer + "\" is not a whole number from -2147483648 to 2147483647.");
            continue;
        }
        // Both bounds are inclusive. With range [1,10] and the answers "abc", "11" and "7", two
        // messages are shown and the value becomes 7.
        if (range != nullptr && (*v < range[0] || *v > range[1])) {
            h.message_area.push_back("Enter a number from " + num(range[0]) + " to " + num(range[1]) + ".");
            continue;
        }
        *p_value = *v;
        return log.done(PRO_TK_NO_ERROR);
    }
}

// --- Commands and menus

ProError host_ProCmdActionAdd(const char* action_name, uiCmdCmdActFn action, uiCmdPriority priority,
                              uiCmdAccessFn access_func, ProBoolean allow_in_non_active_window,
                              ProBoolean allow_in_accessory_window, uiCmdCmdId* p_action_id) {
    TK_BEGIN(ProCmdActionAdd, render_text(action_name), action ? "fn" : "null", num(priority),
             access_func ? "fn" : "null", num(allow_in_non_active_window), num(allow_in_accessory_window),
             render_out(p_action_id));
    if (action_name == nullptr || *action_name == '\0' || action == nullptr || p_action_id == nullptr)
        return log.done(PRO_TK_BAD_INPUTS);
    // Command names are unique in the host; a second registration fails and leaves the first in
    // place.
    for (const auto& c : h.commands)
        if (c->name == action_name) return log.done(PRO_TK_E_FOUND);
    auto cmd = std::make_unique<tk_command>();
    // Serials start at 1 and follow the order of registration; the log shows them as cmd#1, cmd#2.
    cmd->serial = static_cast<int>(h.commands.size()) + 1;
    cmd->name = action_name;
    cmd->action = action;
    cmd->priority = priority;
    cmd->access = access_func;
    cmd->allow_in_non_active_window = allow_in_non_active_window;
    cmd->allow_in_accessory_window = allow_in_accessory_window;
    // The raw pointer goes into the set and out to the caller before the move below empties cmd.
    // The command itself stays at its address when the vector grows.
    h.command_set.insert(cmd.get());
    *p_action_id = cmd.get();
    h.commands.push_back(std::move(cmd));
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProMenubarmenuPushbuttonAdd(const char* parent_menu, const char* push_button_name,
                                          const char* push_button_label, const char* one_line_help,
                                          const char* neighbor, ProBoolean add_after_neighbor, uiCmdCmdId action_id,
                                          const ProWchar* file_name) {
    TK_BEGIN(ProMenubarmenuPushbuttonAdd, render_text(parent_menu), render_text(push_button_name),
             render_text(push_button_label), render_text(one_line_help), render_text(neighbor),
             num(add_after_neighbor), h.render_command(action_id), render_wide(file_name));
    if (parent_menu == nullptr || push_button_name == nullptr || push_button_label == nullptr ||
        one_line_help == nullptr || file_name == nullptr || !h.command_live(action_id))
        return log.done(PRO_TK_BAD_INPUTS);
    Menu* menu = nullptr;
    for (Menu& m : h.menus)
        if (m.name == parent_menu) menu = &m;
    if (menu == nullptr) return log.done(PRO_TK_E_NOT_FOUND);
    // Button names need to be unique only within their menu.
    for (const Button& b : menu->buttons)
        if (b.name == push_button_name) return log.done(PRO_TK_E_FOUND);
    ProError status = PRO_TK_NO_ERROR;
    const auto* entries = h.message_file(file_name, status);
    if (entries == nullptr) return log.done(status);
    auto label = entries->find(push_button_label);
    auto help = entries->find(one_line_help);
    // Both the label and the help key must be in the message file, or the button is not added.
    if (label == entries->end() || help == entries->end()) return log.done(PRO_TK_E_NOT_FOUND);
    // Without a neighbor the button goes to the end of the menu.
    auto pos = menu->buttons.end();
    if (neighbor != nullptr) {
        pos = menu->buttons.begin();
        while (pos != menu->buttons.end() && pos->name != neighbor) ++pos;
        if (pos == menu->buttons.end()) return log.done(PRO_TK_E_NOT_FOUND);
        // In a menu with buttons A and C, a new B with neighbor A lands between them when
        // add_after_neighbor is set, and before A otherwise.
        if (add_after_neighbor) ++pos;
    }
    Button b;
    b.menu = parent_menu;
    b.name = push_button_name;
    b.label_key = push_button_label;
    b.help_key = one_line_help;
    // The shown texts are copied into the button now, so drawing or picking it needs no further
    // lookup by key.
    b.label = shown_text(label->second);
    b.help = shown_text(help->second);
    b.command = action_id;
    b.file = file_name;
    // The menu is touched only here, after all checks, so a refused call leaves it unchanged. pos
    // is still valid because nothing was inserted since it was found.
    menu->buttons.insert(pos, std::move(b));
    return log.done(PRO_TK_NO_ERROR);
}

// --- User interface

ProError host_ProUIResourcepathStore(const ProWchar* path) {
    TK_BEGIN(ProUIResourcepathStore, render_wide(path));
    if (path == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    // The text is copied, so the add-in's buffer need not outlive the call; a later call replaces
    // the path.
    h.resource_path = std::wstring(path);
    return log.done(PRO_TK_NO_ERROR);
}

ProError host_ProUIDialogExit(const char* dialog, int status) {
    TK_BEGIN(ProUIDialogExit, render_text(dialog), num(status));
    if (dialog == nullptr) return log.done(PRO_TK_BAD_INPUTS);
    // Dialogs are matched by the content of the name, not by pointer. Exiting removes the entry,
    // so a second exit without a new open_dialog is "not found".
    auto it = std::find(h.open_dialogs.begin(), h.open_dialogs.end(), std::string(dialog));
    if (it == h.open_dialogs.end()) return log.done(PRO_TK_E_NOT_FOUND);
    h.open_dialogs.erase(it);
    // Stores both the pointer as passed and a copy of its text. The pointer serves only for
    // comparing identity, as the add-in's string may be gone later.
    h.dialog_exits.push_back(DialogExit{dialog, dialog, status});
    return log.done(PRO_TK_NO_ERROR);
}

#undef TK_BEGIN

// The table: every call of the api list under its own name.
const tk_host_entry host_table[] = {
#define TK_FN(result, name, params, args) {#name, reinterpret_cast<tk_host_fn>(&host_##name)},
#define TK_FN_VA(result, name, params, args, last) {#name, reinterpret_cast<tk_host_fn>(&host_##name)},
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA
};

// Each host function has the type that the api list gives its call.
#define TK_FN(result, name, params, args) \
    static_assert(std::is_same_v<decltype(&host_##name), result(*) params>, #name " has the call's type");
// (A function pointer initialised from one of another type does not compile;
// with va_list in it the type cannot go through a template argument, since
// MinGW's va_list carries attributes that a template argument drops.)
#define TK_FN_VA(result, name, params, args, last) \
    [[maybe_unused]] constexpr result (*host_##name##_type)(TK_UNPAREN params, va_list) = &host_##name;
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA

}  // namespace

// The table is static and the same for every Host: its functions look up the active host on each
// call, so a table handed out earlier also works with a later host.
const tk_host_entry* Host::table() { return host_table; }

uint32_t Host::table_size() { return static_cast<uint32_t>(sizeof host_table / sizeof host_table[0]); }

// The match is exact, including case, against the names in the table, so it follows the api list
// without a second list to maintain.
bool Host::is_call_name(const std::string& name) {
    for (const tk_host_entry& e : host_table)
        if (name == e.name) return true;
    return false;
}

}  // namespace tkhost
