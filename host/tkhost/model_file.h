// The command-line host's model file: a JSON document that lists the models
// to open (solids with their features and geometry items, drawings with their
// views) and names the current one.
//
// Reading is in two steps: read_model_file checks the whole document and
// gives a description of it, and load_model_file puts that description into a
// host. Nothing reaches the host from a file that breaks a rule.
#ifndef TKHOST_MODEL_FILE_H
#define TKHOST_MODEL_FILE_H

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tkhost/host.h"

namespace tkhost {

// A refused model file. what() is one line: "FILE: what is wrong at /json/path",
// or "FILE:LINE:COL: ..." for a document that is not JSON.
struct ModelFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ViewSpec {
    std::string name;
    std::optional<std::string> solid;  // none: the view shows no solid
};

struct ModelSpec {
    std::string name;
    ProMdlType type = PRO_MDL_PART;
    std::vector<Feature> features;  // solids only, in the file's order
    std::vector<ViewSpec> views;    // drawings only, in the file's order
};

struct ModelFile {
    std::vector<ModelSpec> models;
    std::optional<std::string> current;  // none: no current model
};

// Checks a model file's text and describes it. file_name is used in messages
// only. Throws ModelFileError for any text that breaks the format; nothing
// else escapes for any input.
ModelFile read_model_file(std::string_view text, const std::string& file_name);

// Reads the file at path and checks it as read_model_file does; a file that
// cannot be read is refused the same way. Messages name the path as given.
ModelFile read_model_file(const std::filesystem::path& path);

// Puts the described models into the host (all models first, then features,
// then views) and makes the current one current.
void load_model_file(Host& host, const ModelFile& file);

}  // namespace tkhost

#endif
