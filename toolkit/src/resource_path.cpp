// Builds and stores the add-in's UI resource path.
#include <cstdio>

#include "library.h"
#include "tk/toolkit.h"

namespace {

// Decodes UTF-8 into wide characters (UTF-16 where wchar_t is 2 bytes, UTF-32
// where it is 4). Returns the length written, -1 when the buffer is too small
// for the text and its terminator, -2 when the text is not UTF-8.
int utf8_to_wide(const char* in, ProWchar* out, int out_size) {
    int n = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(in);
    while (*s != 0) {
        unsigned long cp;
        int extra;
        if (*s < 0x80) {
            cp = *s;
            extra = 0;
        } else if ((*s & 0xE0) == 0xC0) {
            cp = *s & 0x1Fu;
            extra = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            cp = *s & 0x0Fu;
            extra = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            cp = *s & 0x07u;
            extra = 3;
        } else {
            return -2;
        }
        ++s;
        for (int i = 0; i < extra; ++i, ++s) {
            if ((*s & 0xC0) != 0x80) return -2;
            cp = (cp << 6) | (*s & 0x3Fu);
        }
        static const unsigned long min_for[] = {0, 0x80, 0x800, 0x10000};
        if (cp < min_for[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -2;
        if (sizeof(ProWchar) == 2 && cp > 0xFFFF) {
            if (n + 2 >= out_size) return -1;
            cp -= 0x10000;
            out[n++] = static_cast<ProWchar>(0xD800 + (cp >> 10));
            out[n++] = static_cast<ProWchar>(0xDC00 + (cp & 0x3FF));
        } else {
            if (n + 1 >= out_size) return -1;
            out[n++] = static_cast<ProWchar>(cp);
        }
    }
    out[n] = 0;
    return n;
}

}  // namespace

extern "C" ProError setup_resource_path(int /*unused*/) {
    const char* dir = tk_library::app_dir();
    if (dir == nullptr) return tk_library::app_dir_too_long() ? PRO_TK_LINE_TOO_LONG : PRO_TK_BAD_CONTEXT;

    char narrow[sizeof(ProWchar) * PRO_PATH_SIZE * 2];
    int len = std::snprintf(narrow, sizeof narrow, "%s%ctext%cresource", dir, '\\', '\\');
    if (len < 0 || static_cast<size_t>(len) >= sizeof narrow) return PRO_TK_LINE_TOO_LONG;

    ProWchar path[PRO_PATH_SIZE];
    int wide_len = utf8_to_wide(narrow, path, PRO_PATH_SIZE);
    if (wide_len == -1) return PRO_TK_LINE_TOO_LONG;
    if (wide_len < 0) return PRO_TK_BAD_INPUTS;
    return ProUIResourcepathStore(path);
}
