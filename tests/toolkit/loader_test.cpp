// The host loads an add-in's shared library, starts and stops it through its
// two entries, and reports a library it cannot use by file and reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tkhost/host.h"
#include "tkhost/loader.h"

namespace fs = std::filesystem;

namespace {

std::string load_error(const fs::path& path) {
    try {
        tkhost::Addin addin(path);
    } catch (const tkhost::LoadError& e) {
        return e.what();
    }
    return "";
}

fs::path scratch_file(const std::string& name, const std::string& content) {
    fs::path p = fs::temp_directory_path() / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

TEST(LoaderTest, ReportsALibraryItCannotUse) {
    struct Case {
        const char* name;
        fs::path path;
        const char* says;
    } cases[] = {
        {"missing file", fs::temp_directory_path() / "tk-no-such-addin.bin", "tk-no-such-addin.bin"},
        {"not a shared library", scratch_file("tk-not-a-library.bin", "just some text\n"), "tk-not-a-library.bin"},
        {"no stop entry", TK_TEST_ONE_ENTRY, "user_terminate_plus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string what = load_error(c.path);
        ASSERT_FALSE(what.empty()) << "loading must fail";
        EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
    EXPECT_NE(load_error(cases[0].path).find("not found"), std::string::npos) << load_error(cases[0].path);
}

TEST(LoaderTest, StartsAndStopsAnAddinThroughItsEntries) {
    tkhost::Host host;
    host.set_app_dir("/opt/app");
    tkhost::Addin addin(TK_TEST_ADDIN);
    tkhost::StartResult r = addin.start(host);
    EXPECT_EQ(r.status, PRO_TK_NO_ERROR);
    EXPECT_EQ(r.error_text, L"");
    ASSERT_TRUE(host.resource_path().has_value());
    EXPECT_EQ(*host.resource_path(), L"/opt/app\\text\\resource");
    EXPECT_EQ(host.call_names(), std::vector<std::string>{"ProUIResourcepathStore"});
    addin.stop();
    EXPECT_EQ(host.call_names(), (std::vector<std::string>{"ProUIResourcepathStore", "ProSelbufferClear"}));
}

TEST(LoaderTest, ReportsAStartThatTheAddinRefuses) {
    tkhost::Host host;
    host.set_app_dir("/opt/app");
    tkhost::Addin addin(TK_TEST_ADDIN);
    tkhost::StartArgs args;
    args.argv = {"fail"};
    tkhost::StartResult r = addin.start(host, args);
    EXPECT_EQ(r.status, PRO_TK_GENERAL_ERROR);
    EXPECT_FALSE(addin.started());
}

TEST(LoaderTest, ReportsAHandoverThatTheLibraryRefuses) {
    tkhost::Host host;
    tkhost::Addin addin(TK_TEST_ADDIN);
    tk_handover h{};
    h.magic = 0xBADu;
    tkhost::StartResult r = addin.start_raw(&h);
    EXPECT_NE(r.status, PRO_TK_NO_ERROR);
    EXPECT_NE(r.error_text.find(L"magic"), std::wstring::npos);
    EXPECT_TRUE(host.calls().empty());
}

}  // namespace
