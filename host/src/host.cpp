// The simulated host's state: models, answers, what it saw, dialogs, menus
// and fault injection.
#include <cstdlib>
#include <stdexcept>

#include "host_impl.h"

namespace tkhost {

namespace {

Host* active_host = nullptr;

}  // namespace

Host::Impl::Impl() { menus.push_back(Menu{"TOOLS", {}}); }

Host::Impl::~Impl() {
    for (auto& [handle, h] : arrays) std::free(h);
}

std::optional<ProError> Host::Impl::fault_for(const std::string& name) {
    int n = ++call_counts[name];
    for (const Fault& f : faults) {
        if (f.name != name) continue;
        if (f.nth == 0 || f.nth == n || (f.onward && n >= f.nth)) return f.status;
    }
    return std::nullopt;
}

std::string Host::Impl::render_model(const void* mdl) const {
    if (mdl == nullptr) return "null";
    return model_live(mdl) ? "mdl:" + static_cast<const tk_model*>(mdl)->name : "ptr";
}

std::string Host::Impl::render_view(const void* view) const {
    if (view == nullptr) return "null";
    return view_live(view) ? "view:" + static_cast<const tk_view*>(view)->name : "ptr";
}

std::string Host::Impl::render_command(const void* cmd) const {
    if (cmd == nullptr) return "null";
    return command_live(cmd) ? "cmd#" + std::to_string(static_cast<const tk_command*>(cmd)->serial) : "ptr";
}

std::string Host::Impl::render_selection(const void* sel) const {
    if (sel == nullptr) return "null";
    return selection_live(sel) ? "sel#" + std::to_string(static_cast<const tk_selection*>(sel)->serial) : "ptr";
}

std::string Host::Impl::render_item(const ProModelitem* item) const {
    if (item == nullptr) return "null";
    std::string owner = item->owner == nullptr ? "null" : model_live(item->owner) ? item->owner->name : "ptr";
    return "item(" + std::to_string(item->type) + "," + std::to_string(item->id) + "," + owner + ")";
}

std::string Call::str() const {
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i == 0 ? "" : ", ") + args[i];
    s += ") -> " + std::to_string(result);
    if (faulted) s += " (fault)";
    return s;
}

Host::Host() : impl_(std::make_unique<Impl>()) {
    if (active_host != nullptr) throw std::logic_error("another host is active");
    active_host = this;
}

Host::~Host() {
    if (active_host == this) active_host = nullptr;
}

Host* Host::active() { return active_host; }

void Host::set_app_dir(const std::filesystem::path& dir) {
    impl_->app_dir = dir;
    impl_->message_files.clear();
}

const std::filesystem::path& Host::app_dir() const { return impl_->app_dir; }

// --- Models

ProMdl Host::add_model(const std::string& name, ProMdlType type) {
    if (name.empty()) throw std::invalid_argument("a model needs a name");
    if (type != PRO_MDL_PART && type != PRO_MDL_ASSEMBLY && type != PRO_MDL_DRAWING)
        throw std::invalid_argument("model " + name + ": unknown model type " + std::to_string(type));
    if (impl_->model_by_name.count(name) != 0) throw std::invalid_argument("model " + name + " exists already");
    auto m = std::make_unique<tk_model>();
    m->name = name;
    m->type = type;
    tk_model* raw = m.get();
    impl_->models.push_back(std::move(m));
    impl_->model_by_name[name] = raw;
    impl_->model_set.insert(raw);
    return raw;
}

void Host::add_feature(ProMdl solid, Feature feature) {
    if (!impl_->model_live(solid)) throw std::invalid_argument("add_feature: not a model of this host");
    if (solid->type == PRO_MDL_DRAWING) throw std::invalid_argument("model " + solid->name + " is not a solid");
    if (solid->feature_index.count(feature.id) != 0)
        throw std::invalid_argument("model " + solid->name + ": feature id " + std::to_string(feature.id) +
                                    " is used already");
    size_t fi = solid->features.size();
    for (size_t k = 0; k < feature.items.size(); ++k) {
        int id = feature.items[k].id;
        bool twice = solid->item_index.count(id) != 0;
        for (size_t j = 0; j < k && !twice; ++j) twice = feature.items[j].id == id;
        if (twice)
            throw std::invalid_argument("model " + solid->name + ": geometry item id " + std::to_string(id) +
                                        " is used already");
    }
    for (size_t k = 0; k < feature.items.size(); ++k) solid->item_index[feature.items[k].id] = {fi, k};
    solid->feature_index[feature.id] = fi;
    solid->features.push_back(std::move(feature));
}

void Host::add_view(ProMdl drawing, const std::string& name, ProMdl solid) {
    if (!impl_->model_live(drawing) || drawing->type != PRO_MDL_DRAWING)
        throw std::invalid_argument("add_view: not a drawing of this host");
    if (solid != nullptr && (!impl_->model_live(solid) || solid->type == PRO_MDL_DRAWING))
        throw std::invalid_argument("view " + name + ": not a solid of this host");
    auto v = std::make_unique<tk_view>();
    v->name = name;
    v->drawing = drawing;
    v->solid = solid;
    impl_->view_set.insert(v.get());
    drawing->views.push_back(std::move(v));
}

ProMdl Host::find_model(const std::string& name) const {
    auto it = impl_->model_by_name.find(name);
    return it == impl_->model_by_name.end() ? nullptr : it->second;
}

std::vector<ProMdl> Host::models() const {
    std::vector<ProMdl> out;
    for (const auto& m : impl_->models) out.push_back(m.get());
    return out;
}

void Host::set_current(ProMdl mdl) {
    if (mdl != nullptr && !impl_->model_live(mdl)) throw std::invalid_argument("set_current: not a model of this host");
    impl_->current = mdl;
}

ProMdl Host::current() const { return impl_->current; }

// --- Answers

void Host::set_answers(std::vector<std::optional<std::string>> answers) {
    auto queue = std::make_shared<std::vector<std::optional<std::string>>>(std::move(answers));
    auto next = std::make_shared<size_t>(0);
    impl_->answers = [queue, next]() -> std::optional<std::string> {
        if (*next >= queue->size()) return std::nullopt;
        return (*queue)[(*next)++];
    };
}

void Host::set_answer_source(std::function<std::optional<std::string>()> source) { impl_->answers = std::move(source); }

// --- What the host saw

const std::vector<Call>& Host::calls() const { return impl_->calls; }

std::vector<std::string> Host::call_names() const {
    std::vector<std::string> out;
    for (const Call& c : impl_->calls) out.push_back(c.name);
    return out;
}

void Host::clear_calls() { impl_->calls.clear(); }

void Host::set_logging(bool on) { impl_->logging = on; }

const std::vector<std::string>& Host::messages() const { return impl_->message_area; }

void Host::clear_messages() { impl_->message_area.clear(); }

std::vector<ProModelitem> Host::selection_buffer() const {
    std::vector<ProModelitem> out;
    for (const tk_selection* s : impl_->buffer) out.push_back(s->item);
    return out;
}

size_t Host::live_selections() const { return impl_->selections.size(); }

const std::optional<std::wstring>& Host::resource_path() const { return impl_->resource_path; }

const std::vector<DialogExit>& Host::dialog_exits() const { return impl_->dialog_exits; }

// --- Dialogs

void Host::open_dialog(const std::string& name) { impl_->open_dialogs.push_back(name); }

bool Host::dialog_open(const std::string& name) const {
    for (const std::string& d : impl_->open_dialogs)
        if (d == name) return true;
    return false;
}

// --- Commands and menus

const std::vector<Menu>& Host::menus() const { return impl_->menus; }

const tk_command* Host::find_command(const std::string& name) const {
    for (const auto& c : impl_->commands)
        if (c->name == name) return c.get();
    return nullptr;
}

std::vector<const tk_command*> Host::commands() const {
    std::vector<const tk_command*> out;
    for (const auto& c : impl_->commands) out.push_back(c.get());
    return out;
}

uiCmdAccessState Host::button_state(const Button& button) const {
    if (!impl_->command_live(button.command)) return 0;
    const tk_command* cmd = button.command;
    // A command without an access function is always available.
    return cmd->access != nullptr ? cmd->access(0) : ACCESS_AVAILABLE;
}

PickResult Host::pick(const std::string& menu, const std::string& label) {
    PickResult r;
    const Menu* m = nullptr;
    for (const Menu& candidate : impl_->menus)
        if (candidate.name == menu) m = &candidate;
    if (m == nullptr) {
        r.reason = "no menu " + menu;
        return r;
    }
    const Button* b = nullptr;
    for (const Button& candidate : m->buttons)
        if (candidate.label == label) b = &candidate;
    if (b == nullptr) {
        r.reason = "no button labelled " + label + " in menu " + menu;
        return r;
    }
    uiCmdAccessState state = button_state(*b);
    if (state != ACCESS_AVAILABLE) {
        r.reason = "the command " + b->command->name + " is not available (access state " + std::to_string(state) + ")";
        return r;
    }
    uiCmdCmdActFn action = b->command->action;
    r.ran = true;
    r.status = action();
    return r;
}

// --- Fault injection

void Host::add_fault(const Fault& fault) {
    if (!is_call_name(fault.name)) throw std::invalid_argument("no host call named " + fault.name);
    if (fault.nth < 0) throw std::invalid_argument("a fault's call count is 1 or more, or 0 for every call");
    impl_->faults.push_back(fault);
}

void Host::clear_faults() { impl_->faults.clear(); }

void Host::reset_call_counts() { impl_->call_counts.clear(); }

}  // namespace tkhost
