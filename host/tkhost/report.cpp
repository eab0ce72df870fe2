/*
 * Translates the host's codes to names and status names back to codes, and flattens the selection
 * buffer into entries that can be shown without going back to the models. The lookups search small
 * constant tables from the start, and a miss is an empty view or no value, not an error.
 * parse_fault accepts status names through status_code, so a row added to the status table is also
 * accepted by --fail.
 */
#include "report.h"

#include <algorithm>
#include <utility>

namespace tkhost {
namespace {

// The names are string literals, so the views handed out stay valid for the whole run.
struct Named {
    int code;
    std::string_view name;
};

constexpr Named statuses[] = {
    {PRO_TK_NO_ERROR, "PRO_TK_NO_ERROR"},
    {PRO_TK_GENERAL_ERROR, "PRO_TK_GENERAL_ERROR"},
    {PRO_TK_BAD_INPUTS, "PRO_TK_BAD_INPUTS"},
    {PRO_TK_USER_ABORT, "PRO_TK_USER_ABORT"},
    {PRO_TK_E_NOT_FOUND, "PRO_TK_E_NOT_FOUND"},
    {PRO_TK_E_FOUND, "PRO_TK_E_FOUND"},
    {PRO_TK_LINE_TOO_LONG, "PRO_TK_LINE_TOO_LONG"},
    {PRO_TK_CONTINUE, "PRO_TK_CONTINUE"},
    {PRO_TK_BAD_CONTEXT, "PRO_TK_BAD_CONTEXT"},
    {PRO_TK_NOT_IMPLEMENTED, "PRO_TK_NOT_IMPLEMENTED"},
    {PRO_TK_OUT_OF_MEMORY, "PRO_TK_OUT_OF_MEMORY"},
    {PRO_TK_MSG_USER_QUIT, "PRO_TK_MSG_USER_QUIT"},
    {PRO_TK_INVALID_TYPE, "PRO_TK_INVALID_TYPE"},
};

constexpr Named access_states[] = {
    {ACCESS_REMOVE, "ACCESS_REMOVE"},
    {ACCESS_INVISIBLE, "ACCESS_INVISIBLE"},
    {ACCESS_UNAVAILABLE, "ACCESS_UNAVAILABLE"},
    {ACCESS_AVAILABLE, "ACCESS_AVAILABLE"},
};

// The array is taken by reference so that its length is deduced and a table needs no end marker.
template <size_t N>
std::string_view name_of(const Named (&table)[N], int code) {
    for (const Named& n : table)
        if (n.code == code) return n.name;
    return {};
}

}  // namespace

std::string_view status_name(int status) { return name_of(statuses, status); }

std::optional<int> status_code(std::string_view name) {
    for (const Named& n : statuses)
        if (n.name == name) return n.code;
    return std::nullopt;
}

std::string status_text(int status) {
    std::string out = std::to_string(status);
    const std::string_view name = status_name(status);
    if (!name.empty()) (out += ' ') += name;
    return out;
}

std::string_view access_state_name(int state) { return name_of(access_states, state); }

std::string_view model_type_name(ProMdlType type) {
    switch (type) {
    case PRO_MDL_PART: return "part";
    case PRO_MDL_ASSEMBLY: return "assembly";
    case PRO_MDL_DRAWING: return "drawing";
    default: return "model";
    }
}

// Gives one entry for each buffer item, in buffer order. An item with an unknown owner is kept,
// with an empty owner name and no feature type.
std::vector<SelectionEntry> selection_entries(const Host& host) {
    const std::vector<ProMdl> models = host.models();
    std::vector<SelectionEntry> out;
    for (const ProModelitem& item : host.selection_buffer()) {
        SelectionEntry e;
        e.feature = item.type == PRO_FEATURE;
        e.item_type = item.type;
        e.id = item.id;
        // The owner is dereferenced only when it is one of the host's models.
        if (std::find(models.begin(), models.end(), item.owner) != models.end()) {
            const tk_model& owner = *item.owner;
            e.owner = owner.name;
            if (e.feature) {
                // The index maps a feature id to its position in features. An id that is missing,
                // or a position past the end, leaves feature_type empty.
                auto it = owner.feature_index.find(item.id);
                if (it != owner.feature_index.end() && it->second < owner.features.size())
                    e.feature_type = owner.features[it->second].type;
            }
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace tkhost
