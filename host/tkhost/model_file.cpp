// Reading of the command-line host's model file. The document is parsed with a
// callback that refuses duplicate keys (the parser would keep the last one
// silently), then checked field by field, with the JSON path of every value
// at hand for the message.
#include "model_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace tkhost {
namespace {

using nlohmann::json;

// One step of a JSON pointer, escaped as the pointer syntax wants, with
// control characters shown as \uXXXX so that a message stays one line.
std::string pointer_step(std::string_view key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        }
        else out += c;
    }
    return out;
}

std::string pointer_step(size_t index) { return "/" + std::to_string(index); }

std::string shown_path(const std::string& path) { return path.empty() ? "/" : path; }

// A text from the file, quoted for a message. Control characters are escaped
// so that the message stays one line.
std::string quote_text(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The parse callback: tracks where the parser is, so that a duplicate key can
// be refused with its path, and so that a number the parser cannot hold is
// refused with the path of the value it was reading. The parser keeps a copy
// of the callback: the copies share one state.
class ParseTracker {
public:
    explicit ParseTracker(const std::string& file_name) : file_name_(file_name), frames_(std::make_shared<Frames>()) {}

    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            frames_->push_back(Frame{false, 0, {}, {}});
            break;
        case json::parse_event_t::array_start:
            frames_->push_back(Frame{true, 0, {}, {}});
            break;
        case json::parse_event_t::key: {
            Frame& top = frames_->back();
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second)
                throw ModelFileError(file_name_ + ": duplicate key " + quote_text(top.key) + " at " + path());
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            frames_->pop_back();
            element_done();
            break;
        case json::parse_event_t::value:
            element_done();
            break;
        }
        return true;
    }

    // The path of the value being parsed.
    std::string path() const {
        std::string out;
        for (const Frame& f : *frames_) out += f.array ? pointer_step(f.index) : pointer_step(f.key);
        return out;
    }

private:
    struct Frame {
        bool array;
        size_t index;  // arrays: the element being parsed
        std::string key;  // objects: the member being parsed
        std::unordered_set<std::string> keys;
    };
    using Frames = std::vector<Frame>;

    void element_done() {
        if (!frames_->empty() && frames_->back().array) ++frames_->back().index;
    }

    const std::string& file_name_;
    std::shared_ptr<Frames> frames_;
};

std::string kind_of(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unexpected value";
    }
}

// The checks of one document; every failure throws with the value's path.
class Reader {
public:
    explicit Reader(const std::string& file_name) : file_name_(file_name) {}

    [[noreturn]] void fail(const std::string& what, const std::string& path) const {
        throw ModelFileError(file_name_ + ": " + what + " at " + shown_path(path));
    }

    void expect(const json& j, json::value_t type, const char* wanted, const std::string& path) const {
        if (j.type() != type) fail(std::string("expected ") + wanted + " but found " + kind_of(j), path);
    }

    // Refuses members other than the allowed ones, so that a misspelt field
    // does not pass as an absent one.
    void only_fields(const json& obj, std::initializer_list<std::string_view> allowed, const std::string& path) const {
        for (const auto& [key, value] : obj.items()) {
            bool known = false;
            for (std::string_view a : allowed) known = known || a == key;
            if (!known) fail("unknown field " + quote_text(key), path + pointer_step(key));
        }
    }

    const json& field(const json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) fail(std::string("missing field \"") + key + "\"", path);
        return *it;
    }

    std::string string_field(const json& obj, const char* key, const std::string& path) const {
        const json& j = field(obj, key, path);
        expect(j, json::value_t::string, "a string", path + pointer_step(key));
        return j.get<std::string>();
    }

    int int_value(const json& j, const std::string& path) const {
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        switch (j.type()) {
        case json::value_t::number_integer: {
            const int64_t v = j.get<int64_t>();
            if (v < lo || v > hi) fail("number " + j.dump() + " outside 32 bits", path);
            return static_cast<int>(v);
        }
        case json::value_t::number_unsigned: {
            const uint64_t v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(hi)) fail("number " + j.dump() + " outside 32 bits", path);
            return static_cast<int>(v);
        }
        case json::value_t::number_float: {
            const double v = j.get<double>();
            if (!std::isfinite(v)) fail("number outside 32 bits", path);
            if (std::trunc(v) != v) fail("expected an integer but found " + j.dump(), path);
            if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
                fail("number " + j.dump() + " outside 32 bits", path);
            return static_cast<int>(v);
        }
        default:
            fail("expected an integer but found " + kind_of(j), path);
        }
    }

    int int_field(const json& obj, const char* key, const std::string& path) const {
        return int_value(field(obj, key, path), path + pointer_step(key));
    }

    // An optional array member: null when absent.
    const json* array_field(const json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        expect(*it, json::value_t::array, "an array", path + pointer_step(key));
        return &*it;
    }

    ModelFile read(const json& doc) {
        ModelFile out;
        expect(doc, json::value_t::object, "an object", "");
        only_fields(doc, {"current", "models"}, "");
        const json& models = field(doc, "models", "");
        expect(models, json::value_t::array, "an array", "/models");

        // Where each model was named, for duplicates and references.
        std::map<std::string, std::pair<size_t, std::string>> by_name;  // name -> (index, path)
        for (size_t i = 0; i < models.size(); ++i) {
            const std::string path = "/models" + pointer_step(i);
            ModelSpec m = read_model(models[i], path);
            auto [it, fresh] = by_name.emplace(m.name, std::make_pair(out.models.size(), path));
            if (!fresh) fail("duplicate model name " + quote_text(m.name) + " (also at " + it->second.second + ")", path + "/name");
            out.models.push_back(std::move(m));
        }

        // Views name solids anywhere in the file, before or after the drawing.
        for (size_t i = 0; i < out.models.size(); ++i) {
            const ModelSpec& m = out.models[i];
            for (size_t v = 0; v < m.views.size(); ++v) {
                if (!m.views[v].solid) continue;
                const std::string& solid = *m.views[v].solid;
                const std::string path = "/models" + pointer_step(i) + "/views" + pointer_step(v) + "/solid";
                auto it = by_name.find(solid);
                if (it == by_name.end()) fail("view solid " + quote_text(solid) + " names no model of the file", path);
                if (out.models[it->second.first].type == PRO_MDL_DRAWING)
                    fail("view solid " + quote_text(solid) + " is a drawing, not a solid", path);
            }
        }

        if (doc.contains("current")) {
            const std::string current = string_field(doc, "current", "");
            if (by_name.count(current) == 0) fail("current model " + quote_text(current) + " names no model of the file", "/current");
            out.current = current;
        }
        return out;
    }

private:
    ModelSpec read_model(const json& j, const std::string& path) {
        expect(j, json::value_t::object, "an object", path);
        only_fields(j, {"name", "type", "features", "views"}, path);
        ModelSpec m;
        m.name = string_field(j, "name", path);
        if (m.name.empty()) fail("empty model name", path + "/name");
        const std::string type = string_field(j, "type", path);
        if (type == "part") m.type = PRO_MDL_PART;
        else if (type == "assembly") m.type = PRO_MDL_ASSEMBLY;
        else if (type == "drawing") m.type = PRO_MDL_DRAWING;
        else fail("unknown model type " + quote_text(type) + " (expected part, assembly or drawing)", path + "/type");

        const bool drawing = m.type == PRO_MDL_DRAWING;
        if (drawing && j.contains("features")) fail("a drawing has no features", path + "/features");
        if (!drawing && j.contains("views")) fail((type == "part" ? "a part" : "an assembly") + std::string(" has no views"), path + "/views");

        if (const json* features = array_field(j, "features", path)) {
            std::unordered_map<int, std::string> feature_at;  // id -> path
            std::unordered_map<int, std::string> item_at;     // id -> path
            for (size_t f = 0; f < features->size(); ++f) {
                const std::string fpath = path + "/features" + pointer_step(f);
                Feature feat = read_feature((*features)[f], fpath, m.name, item_at);
                auto [it, fresh] = feature_at.emplace(feat.id, fpath);
                if (!fresh)
                    fail("duplicate feature id " + std::to_string(feat.id) + " in solid " + quote_text(m.name) +
                             " (also at " + it->second + ")",
                         fpath + "/id");
                m.features.push_back(std::move(feat));
            }
        }
        if (const json* views = array_field(j, "views", path)) {
            for (size_t v = 0; v < views->size(); ++v) m.views.push_back(read_view((*views)[v], path + "/views" + pointer_step(v)));
        }
        return m;
    }

    Feature read_feature(const json& j, const std::string& path, const std::string& solid,
                         std::unordered_map<int, std::string>& item_at) {
        expect(j, json::value_t::object, "an object", path);
        only_fields(j, {"id", "type", "status", "items"}, path);
        Feature f;
        f.id = int_field(j, "id", path);
        f.type = int_field(j, "type", path);
        if (j.contains("status")) {
            const std::string status = string_field(j, "status", path);
            if (status == "active") f.status = PRO_FEAT_ACTIVE;
            else if (status == "suppressed") f.status = PRO_FEAT_SUPPRESSED;
            else if (status == "inactive") f.status = PRO_FEAT_INACTIVE;
            else if (status == "failed") f.status = PRO_FEAT_FAILED;
            else
                fail("unknown feature status " + quote_text(status) + " (expected active, suppressed, inactive or failed)",
                     path + "/status");
        }
        if (const json* items = array_field(j, "items", path)) {
            for (size_t i = 0; i < items->size(); ++i) {
                const std::string ipath = path + "/items" + pointer_step(i);
                const json& item = (*items)[i];
                expect(item, json::value_t::object, "an object", ipath);
                only_fields(item, {"type", "id"}, ipath);
                GeomItem g;
                g.type = int_field(item, "type", ipath);
                g.id = int_field(item, "id", ipath);
                auto [it, fresh] = item_at.emplace(g.id, ipath);
                if (!fresh)
                    fail("geometry item id " + std::to_string(g.id) + " used twice in solid " + quote_text(solid) +
                             " (also at " + it->second + ")",
                         ipath + "/id");
                f.items.push_back(g);
            }
        }
        return f;
    }

    ViewSpec read_view(const json& j, const std::string& path) {
        expect(j, json::value_t::object, "an object", path);
        only_fields(j, {"name", "solid"}, path);
        ViewSpec v;
        v.name = string_field(j, "name", path);
        if (j.contains("solid")) v.solid = string_field(j, "solid", path);
        return v;
    }

    const std::string& file_name_;
};

// "FILE:LINE:COL: not valid JSON: why" from the parser's message, which reads
// "[json.exception.parse_error.N] parse error at line L, column C: why".
// Read by hand: a regular expression here recurses once per character of the
// message and overflows the stack on a long one.
std::string syntax_message(const json::parse_error& e, const std::string& file_name) {
    const std::string what = e.what();
    const std::string digits = "0123456789";
    size_t line = what.find("at line ");
    if (line != std::string::npos) {
        line += 8;
        size_t line_end = what.find_first_not_of(digits, line);
        if (line_end != std::string::npos && line_end > line && what.compare(line_end, 9, ", column ") == 0) {
            size_t col = line_end + 9;
            size_t col_end = what.find_first_not_of(digits, col);
            if (col_end != std::string::npos && col_end > col && what.compare(col_end, 2, ": ") == 0)
                return file_name + ":" + what.substr(line, line_end - line) + ":" + what.substr(col, col_end - col) +
                       ": not valid JSON: " + what.substr(col_end + 2);
        }
    }
    return file_name + ": not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
}

std::string display_name(const std::filesystem::path& path) {
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}

}  // namespace

ModelFile read_model_file(std::string_view text, const std::string& file_name) {
    json doc;
    const ParseTracker tracker(file_name);
    try {
        doc = json::parse(text.begin(), text.end(), tracker);
    } catch (const json::parse_error& e) {
        throw ModelFileError(syntax_message(e, file_name));
    } catch (const json::out_of_range&) {
        // The parser refuses a number too large even for a double.
        throw ModelFileError(file_name + ": number outside 32 bits at " + shown_path(tracker.path()));
    } catch (const json::exception& e) {
        throw ModelFileError(file_name + ": not valid JSON: " + e.what());
    }
    try {
        return Reader(file_name).read(doc);
    } catch (const json::exception& e) {
        // The checks test each type before reading a value; this is a guard.
        throw ModelFileError(file_name + ": " + e.what());
    }
}

ModelFile read_model_file(const std::filesystem::path& path) {
    const std::string name = display_name(path);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw ModelFileError(name + ": cannot read the file: no such file");
    if (std::filesystem::is_directory(status)) throw ModelFileError(name + ": cannot read the file: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ModelFileError(name + ": cannot read the file: it cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ModelFileError(name + ": cannot read the file: read error");
    return read_model_file(text.view(), name);
}

void load_model_file(Host& host, const ModelFile& file) {
    std::vector<ProMdl> handles;
    handles.reserve(file.models.size());
    for (const ModelSpec& m : file.models) handles.push_back(host.add_model(m.name, m.type));
    for (size_t i = 0; i < file.models.size(); ++i)
        for (const Feature& f : file.models[i].features) host.add_feature(handles[i], f);
    for (size_t i = 0; i < file.models.size(); ++i)
        for (const ViewSpec& v : file.models[i].views)
            host.add_view(handles[i], v.name, v.solid ? host.find_model(*v.solid) : nullptr);
    host.set_current(file.current ? host.find_model(*file.current) : nullptr);
}

}  // namespace tkhost
