// Names of the host's codes, and the selection buffer as the command-line
// host shows it.
#ifndef TKHOST_REPORT_H
#define TKHOST_REPORT_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tkhost/host.h"

namespace tkhost {

// The name of a status code, or "" for a code without one.
std::string_view status_name(int status);
// The code of a status name such as PRO_TK_BAD_INPUTS.
std::optional<int> status_code(std::string_view name);
// "0 PRO_TK_NO_ERROR", or the number alone for a code without a name.
std::string status_text(int status);

// The name of an access state, or "".
std::string_view access_state_name(int state);

std::string_view model_type_name(ProMdlType type);

// One entry of the selection buffer, resolved against the host's models.
struct SelectionEntry {
    bool feature = false;           // a feature, else a geometry item
    int item_type = 0;
    int id = 0;
    std::string owner;              // the owner model's name, "" when the owner is not a model of the host
    std::optional<int> feature_type;  // features of a known owner: the feature's type code
};

std::vector<SelectionEntry> selection_entries(const Host& host);

}  // namespace tkhost

#endif
