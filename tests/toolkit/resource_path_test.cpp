// The resource path the library stores is the application directory's
// "text\resource", in wide characters; a path that cannot be stored whole is
// not stored at all.
#include <gtest/gtest.h>

#include <string>

#include "fake_addin.h"
#include "tkhost/host.h"
#include "tkhost/loader.h"

extern "C" int user_initialize_plus(const tk_handover* handover, ProWchar* error_text);
extern "C" void user_terminate_plus(void);

namespace {

struct PathCase {
    const char* name;
    std::string app_dir;
    bool null_dir;
    ProError status;
    std::wstring stored;  // empty: nothing stored
};

std::vector<PathCase> path_cases() {
    return {
        {"plain directory", "/opt/app", false, PRO_TK_NO_ERROR, L"/opt/app\\text\\resource"},
        {"windows directory", "C:\\addins\\collect", false, PRO_TK_NO_ERROR, L"C:\\addins\\collect\\text\\resource"},
        {"non-ASCII directory", "/opt/\xc3\xa9t\xc3\xa9/\xe2\x82\xac", false, PRO_TK_NO_ERROR,
         L"/opt/\u00e9t\u00e9/\u20ac\\text\\resource"},
        {"character beyond the basic plane", "/opt/\xf0\x9f\x93\x90", false, PRO_TK_NO_ERROR,
         L"/opt/\U0001F4D0\\text\\resource"},
        {"longest that fits", std::string(PRO_PATH_SIZE - 1 - 14, 'd'), false, PRO_TK_NO_ERROR,
         std::wstring(PRO_PATH_SIZE - 1 - 14, L'd') + L"\\text\\resource"},
        {"one character too long", std::string(PRO_PATH_SIZE - 14, 'd'), false, PRO_TK_LINE_TOO_LONG, L""},
        {"far too long", std::string(5000, 'd'), false, PRO_TK_LINE_TOO_LONG, L""},
        {"not UTF-8", "/opt/\xff\xfe", false, PRO_TK_BAD_INPUTS, L""},
        {"no directory", "", true, PRO_TK_BAD_CONTEXT, L""},
    };
}

TEST(ResourcePathTest, StoresTheTextResourceDirectoryOrNothing) {
    for (const PathCase& c : path_cases()) {
        SCOPED_TRACE(c.name);
        tkhost::Host host;
        fake_addin = FakeAddin{};
        fake_addin.setup_resource_path = true;
        tk_handover h = tkhost::make_handover(tkhost::Host::table(), tkhost::Host::table_size(),
                                              c.null_dir ? nullptr : c.app_dir.c_str());
        ProWchar err[TK_ERROR_TEXT_SIZE] = {};
        ASSERT_EQ(user_initialize_plus(&h, err), PRO_TK_NO_ERROR);
        EXPECT_EQ(fake_addin.resource_path_status, c.status);
        if (c.stored.empty()) {
            EXPECT_FALSE(host.resource_path().has_value());
            EXPECT_TRUE(host.calls().empty()) << "no store is attempted";
        } else {
            ASSERT_TRUE(host.resource_path().has_value());
            EXPECT_EQ(*host.resource_path(), c.stored);
            ASSERT_EQ(host.call_names(), std::vector<std::string>{"ProUIResourcepathStore"});
        }
        user_terminate_plus();
    }
}

TEST(ResourcePathTest, ReturnsTheStoresStatus) {
    tkhost::Host host;
    host.add_fault({"ProUIResourcepathStore", 0, false, PRO_TK_E_FOUND});
    fake_addin = FakeAddin{};
    fake_addin.setup_resource_path = true;
    tk_handover h = tkhost::make_handover(tkhost::Host::table(), tkhost::Host::table_size(), "/opt/app");
    ProWchar err[TK_ERROR_TEXT_SIZE] = {};
    ASSERT_EQ(user_initialize_plus(&h, err), PRO_TK_NO_ERROR);
    EXPECT_EQ(fake_addin.resource_path_status, PRO_TK_E_FOUND);
    EXPECT_FALSE(host.resource_path().has_value());
    user_terminate_plus();
}

}  // namespace
