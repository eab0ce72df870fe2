// Any bytes as a message file: the reader either gives entries or refuses the
// text with a MessageFileError that names the file and the line. Every entry
// it gives can then be formatted with as many arguments as its text reads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tkhost/host.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = "fuzz_msg.txt";
    try {
        auto entries = tkhost::parse_message_file(text, name);
        for (const auto& [key, entry] : entries) {
            if (key != entry.key) fail("entry filed under another key", key);
            for (const std::string* t : {&entry.text, &entry.translation}) {
                int n = tkhost::message_arg_count(*t);
                if (n < 0 || n > 10) fail("argument count out of range", *t);
                std::vector<std::string> args(static_cast<size_t>(n), "ARG");
                (void)tkhost::format_message(*t, args);
            }
        }
    } catch (const tkhost::MessageFileError& e) {
        // "FILE:LINE: what is wrong"
        std::string what = e.what();
        size_t digits = name.size() + 1;
        while (digits < what.size() && what[digits] >= '0' && what[digits] <= '9') ++digits;
        if (what.compare(0, name.size() + 1, name + ":") != 0 || digits == name.size() + 1 ||
            what.compare(digits, 2, ": ") != 0)
            fail("refusal without file and line", what);
    }
    return 0;
}
