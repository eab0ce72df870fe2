// The start entry checks the hand-over before anything of the add-in runs, and
// hands the add-in what the host gave it.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "fake_addin.h"
#include "tk/handover.h"
#include "tkhost/loader.h"

extern "C" int user_initialize_plus(const tk_handover* handover, ProWchar* error_text);
extern "C" void user_terminate_plus(void);

namespace {

tk_handover valid_handover() {
    tk_handover h = tkhost::make_handover(nullptr, 0, "/opt/app");
    h.version = "12.5";
    h.build = "b42";
    return h;
}

// A hand-over as a host of a newer minor version builds it: more fields after.
struct NewerHandover {
    tk_handover base;
    uint64_t added_later[4];
};

class HandoverTest : public ::testing::Test {
protected:
    void SetUp() override { fake_addin = FakeAddin{}; }
    void TearDown() override { user_terminate_plus(); }
    std::wstring error_text() const { return std::wstring(err); }
    ProWchar err[TK_ERROR_TEXT_SIZE] = {};
};

struct HandoverCase {
    const char* name;
    void (*change)(tk_handover&);
    bool accepted;
    const wchar_t* reason;  // part of the error text when refused
};

const HandoverCase handover_cases[] = {
    {"valid", [](tk_handover&) {}, true, L""},
    {"bad magic", [](tk_handover& h) { h.magic ^= 1u; }, false, L"magic"},
    {"major 0", [](tk_handover& h) { h.major = 0; }, false, L"major"},
    {"next major", [](tk_handover& h) { h.major = TK_HANDOVER_MAJOR + 1; }, false, L"major"},
    {"same minor", [](tk_handover& h) { h.minor = TK_HANDOVER_MINOR; }, true, L""},
    {"newer minor", [](tk_handover& h) { h.minor = TK_HANDOVER_MINOR + 3; }, true, L""},
    {"structure one byte short", [](tk_handover& h) { h.size = sizeof(tk_handover) - 1; }, false, L"too small"},
    {"structure of size 0", [](tk_handover& h) { h.size = 0; }, false, L"too small"},
    {"entries counted without a table", [](tk_handover& h) { h.entry_count = 3; }, false, L"table"},
};

TEST_F(HandoverTest, AcceptsOrRefusesEachHandover) {
    for (const HandoverCase& c : handover_cases) {
        SCOPED_TRACE(c.name);
        fake_addin = FakeAddin{};
        err[0] = L'\0';
        tk_handover h = valid_handover();
        c.change(h);
        int status = user_initialize_plus(&h, err);
        if (c.accepted) {
            EXPECT_EQ(status, PRO_TK_NO_ERROR);
            EXPECT_EQ(fake_addin.starts, 1);
            EXPECT_EQ(error_text(), L"");
        } else {
            EXPECT_NE(status, PRO_TK_NO_ERROR);
            EXPECT_EQ(fake_addin.starts, 0) << "nothing of the add-in runs on a refused start";
            EXPECT_NE(error_text().find(c.reason), std::wstring::npos) << "error text: " << error_text().size();
            EXPECT_EQ(error_text().rfind(L"start refused", 0), 0u);
        }
        user_terminate_plus();
    }
}

TEST_F(HandoverTest, AcceptsTheLargerStructureOfANewerMinor) {
    NewerHandover h{};
    h.base = valid_handover();
    h.base.minor = TK_HANDOVER_MINOR + 1;
    h.base.size = sizeof h;
    EXPECT_EQ(user_initialize_plus(&h.base, err), PRO_TK_NO_ERROR);
    EXPECT_EQ(fake_addin.starts, 1);
}

TEST_F(HandoverTest, RefusesANullHandoverWithAReason) {
    EXPECT_NE(user_initialize_plus(nullptr, err), PRO_TK_NO_ERROR);
    EXPECT_EQ(fake_addin.starts, 0);
    EXPECT_NE(error_text().find(L"no hand-over"), std::wstring::npos);
}

TEST_F(HandoverTest, ErrorTextStaysWithinTheBuffer) {
    ProWchar guarded[TK_ERROR_TEXT_SIZE + 8];
    for (ProWchar& c : guarded) c = L'#';
    guarded[0] = L'\0';
    tk_handover h = valid_handover();
    h.magic = 0;
    ASSERT_NE(user_initialize_plus(&h, guarded), PRO_TK_NO_ERROR);
    EXPECT_LT(std::wcslen(guarded), static_cast<size_t>(TK_ERROR_TEXT_SIZE));
    for (size_t i = TK_ERROR_TEXT_SIZE; i < TK_ERROR_TEXT_SIZE + 8; ++i) EXPECT_EQ(guarded[i], L'#');
}

TEST_F(HandoverTest, HandsTheAddinTheHostsArgumentsAndACopyOfTheVersion) {
    char arg0[] = "host";
    char arg1[] = "-x";
    char* argv[] = {arg0, arg1, nullptr};
    tk_handover h = valid_handover();
    h.argc = 2;
    h.argv = argv;
    ASSERT_EQ(user_initialize_plus(&h, err), PRO_TK_NO_ERROR);
    EXPECT_EQ(fake_addin.argc, 2);
    EXPECT_EQ(fake_addin.argv, argv);
    EXPECT_EQ(fake_addin.build, h.build);
    EXPECT_EQ(fake_addin.err_buff, err);
    EXPECT_EQ(fake_addin.version, "12.5");
    EXPECT_NE(fake_addin.version_ptr, h.version) << "the add-in gets the library's own copy of the version";
}

TEST_F(HandoverTest, ReturnsWhatTheAddinsStartReturns) {
    for (int result : std::initializer_list<int>{PRO_TK_NO_ERROR, PRO_TK_GENERAL_ERROR, 7}) {
        SCOPED_TRACE(result);
        fake_addin.result = result;
        tk_handover h = valid_handover();
        EXPECT_EQ(user_initialize_plus(&h, err), result);
        user_terminate_plus();
    }
}

TEST_F(HandoverTest, StopCallsTheAddinsStop) {
    tk_handover h = valid_handover();
    ASSERT_EQ(user_initialize_plus(&h, err), PRO_TK_NO_ERROR);
    user_terminate_plus();
    EXPECT_EQ(fake_addin.stops, 1);
}

}  // namespace
