// Any bytes as a model file: the reader either describes the file or refuses
// it with a ModelFileError that names the file; nothing else escapes. What it
// accepts goes into a host without a complaint from the host.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "model_file.h"
#include "tkhost/host.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = "fuzz_model.json";
    tkhost::ModelFile file;
    try {
        file = tkhost::read_model_file(text, name);
    } catch (const tkhost::ModelFileError& e) {
        std::string what = e.what();
        if (what.compare(0, name.size() + 1, name + ":") != 0) fail("refusal without the file name", what);
        if (what.find('\n') != std::string::npos) fail("refusal of more than one line", what);
        return 0;
    }
    try {
        tkhost::Host host;
        tkhost::load_model_file(host, file);
        if (host.models().size() != file.models.size()) fail("models lost on loading", std::to_string(file.models.size()));
        if (file.current && host.current() != host.find_model(*file.current)) fail("current model not current", *file.current);
    } catch (const std::exception& e) {
        fail("an accepted file was refused by the host", e.what());
    }
    return 0;
}
