// Message files, message texts, and the conversions between wide and UTF-8 texts.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "host_impl.h"

namespace tkhost {

namespace {

std::string error_at(const std::string& file, size_t line, const std::string& what) {
    return file + ":" + std::to_string(line) + ": " + what;
}

}  // namespace

std::map<std::string, MessageEntry> parse_message_file(std::string_view content, const std::string& file_name) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string line(content.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos)
            throw MessageFileError(error_at(file_name, lines.size() + 1, "a line holds a NUL character"));
        lines.push_back(std::move(line));
        start = end + 1;
    }

    std::map<std::string, MessageEntry> entries;
    size_t i = 0;
    while (i < lines.size()) {
        // Empty lines between entries are allowed.
        if (lines[i].empty()) {
            ++i;
            continue;
        }
        if (lines[i] == "#") throw MessageFileError(error_at(file_name, i + 1, "a line \"#\" where a key was expected"));
        MessageEntry e;
        e.key = lines[i];
        size_t key_line = i + 1;
        if (i + 3 >= lines.size())
            throw MessageFileError(error_at(file_name, key_line, "the entry of key \"" + e.key +
                                                                     "\" ends before its four lines"));
        e.text = lines[i + 1];
        e.translation = lines[i + 2];
        if (lines[i + 3] != "#")
            throw MessageFileError(error_at(file_name, i + 4, "expected a line \"#\" ending the entry of key \"" +
                                                                  e.key + "\""));
        if (entries.count(e.key) != 0)
            throw MessageFileError(error_at(file_name, key_line, "the key \"" + e.key + "\" is given twice"));
        entries.emplace(e.key, e);
        i += 4;
    }
    return entries;
}

std::string format_message(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
            text[i + 2] == 's') {
            size_t n = static_cast<size_t>(text[i + 1] - '0');
            if (n < args.size()) out += args[n];
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

int message_arg_count(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == 's')
            count = std::max(count, text[i + 1] - '0' + 1);
    return count;
}

std::string narrow(const std::wstring& wide) {
    std::string out;
    for (size_t i = 0; i < wide.size(); ++i) {
        uint32_t c = static_cast<uint32_t>(wide[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            c &= 0xFFFF;
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
                uint32_t lo = static_cast<uint32_t>(wide[i + 1]) & 0xFFFF;
                if (lo >= 0xDC00 && lo < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                    ++i;
                }
            }
        }
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring widen(const std::string& utf8) {
    std::wstring out;
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        uint32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= n;
            uint32_t v = b & (0x7F >> len);
            for (size_t k = 1; ok && k < len; ++k) {
                unsigned char cb = static_cast<unsigned char>(utf8[i + k]);
                if ((cb & 0xC0) != 0x80) ok = false;
                v = (v << 6) | (cb & 0x3F);
            }
            static const uint32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= min_for_len[len] && v <= 0x10FFFF && !(v >= 0xD800 && v < 0xE000)) {
                c = v;
            } else {
                len = 1;  // a broken sequence: one replacement character per byte
            }
        }
        if (sizeof(wchar_t) == 2 && c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += len;
    }
    return out;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[(ch >> 4) & 0xF];
            out += hex[ch & 0xF];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string render_text(const char* text) { return text == nullptr ? "null" : quote(text); }

std::string render_wide(const ProWchar* text) { return text == nullptr ? "null" : "L" + quote(narrow(text)); }

std::string render_out(const void* p) { return p == nullptr ? "null" : "&"; }

std::string render_ptr(const void* p) { return p == nullptr ? "null" : "ptr"; }

const std::map<std::string, MessageEntry>* Host::Impl::message_file(const std::wstring& file_name, ProError& status) {
    std::string name = narrow(file_name);
    // A message file is named, not given as a path: it lies in the text
    // directory itself.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) {
        status = PRO_TK_BAD_INPUTS;
        return nullptr;
    }
    auto it = message_files.find(name);
    if (it == message_files.end()) {
        MessageFile parsed = std::string("not found");
        if (!app_dir.empty()) {
            std::filesystem::path path = app_dir / "text" / std::filesystem::path(widen(name));
            std::error_code ec;
            if (std::filesystem::is_regular_file(path, ec)) {
                std::ifstream in(path, std::ios::binary);
                std::ostringstream content;
                content << in.rdbuf();
                if (in.bad()) {
                    parsed = std::string("unreadable");
                } else {
                    try {
                        parsed = parse_message_file(content.str(), name);
                    } catch (const MessageFileError& e) {
                        parsed = std::string(e.what());
                    }
                }
            }
        }
        it = message_files.emplace(name, std::move(parsed)).first;
    }
    if (const auto* entries = std::get_if<std::map<std::string, MessageEntry>>(&it->second)) {
        status = PRO_TK_NO_ERROR;
        return entries;
    }
    status = std::get<std::string>(it->second) == "not found" ? PRO_TK_E_NOT_FOUND : PRO_TK_GENERAL_ERROR;
    return nullptr;
}

}  // namespace tkhost
