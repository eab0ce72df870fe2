// Every forwarder reaches the host function of its own name, once looked up,
// with its arguments and result intact; a call it cannot reach fails.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "fake_addin.h"
#include "tk/handover.h"
#include "tk/toolkit.h"
#include "tkhost/loader.h"

extern "C" int user_initialize_plus(const tk_handover* handover, ProWchar* error_text);
extern "C" void user_terminate_plus(void);

namespace {

template <class T>
uintptr_t as_bits(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<uintptr_t>(static_cast<intptr_t>(value));
}

// What the last fake host function received.
struct Seen {
    std::string name;
    std::vector<uintptr_t> args;
    std::vector<std::string> texts;  // text arguments of the variadic call
};
Seen seen;

struct Recorder {
    const char* name;
    template <class... A>
    void operator()(A... a) const {
        seen = Seen{name, {as_bits(a)...}, {}};
    }
};

const char* const api_names[] = {
#define TK_FN(result, name, params, args) #name,
#define TK_FN_VA(result, name, params, args, last) #name,
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA
};
constexpr size_t api_count = sizeof api_names / sizeof api_names[0];

// A result of its own for every call, so a swapped entry shows.
ProError result_of(const char* name) {
    for (size_t i = 0; i < api_count; ++i)
        if (std::strcmp(api_names[i], name) == 0) return static_cast<ProError>(100 + i);
    return -999;
}

namespace fake {
#define TK_FN(result, name, params, args) \
    result name params {                  \
        (Recorder{#name}) args;           \
        return result_of(#name);          \
    }
#define TK_FN_VA(result, name, params, args, last)       \
    result name(TK_UNPAREN params, va_list ap) {         \
        (Recorder{#name}) args;                          \
        seen.texts.push_back(va_arg(ap, const char*));   \
        seen.texts.push_back(va_arg(ap, const char*));   \
        return result_of(#name);                         \
    }
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA
}  // namespace fake

std::vector<tk_host_entry> fake_table() {
    return {
#define TK_FN(result, name, params, args) {#name, reinterpret_cast<tk_host_fn>(&fake::name)},
#define TK_FN_VA(result, name, params, args, last) {#name, reinterpret_cast<tk_host_fn>(&fake::name)},
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA
    };
}

ProError other_mdl_current_get(ProMdl*) { return 4242; }

// A distinct value for each argument of a call.
template <class T>
T distinct(uintptr_t k) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(k);
    else
        return static_cast<T>(k);
}

// Calls a forwarder with distinct arguments; returns the arguments sent.
template <class R, class... P, size_t... I>
std::vector<uintptr_t> call_with_distinct_args(R (*fn)(P...), R& result, std::index_sequence<I...>) {
    std::tuple<P...> args{distinct<P>(0x1001 + 0x10 * (I + 1))...};
    result = std::apply(fn, args);
    return std::apply([](auto... a) { return std::vector<uintptr_t>{as_bits(a)...}; }, args);
}

template <class R, class... P>
std::vector<uintptr_t> call_with_distinct_args(R (*fn)(P...), R& result) {
    return call_with_distinct_args(fn, result, std::index_sequence_for<P...>{});
}

class ForwarderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake_addin = FakeAddin{};
        seen = Seen{};
    }
    void TearDown() override { user_terminate_plus(); }

    void start(const std::vector<tk_host_entry>& table) {
        tk_handover h = tkhost::make_handover(table.data(), static_cast<uint32_t>(table.size()));
        ProWchar err[TK_ERROR_TEXT_SIZE] = {};
        ASSERT_EQ(user_initialize_plus(&h, err), PRO_TK_NO_ERROR);
    }
};

TEST_F(ForwarderTest, EveryCallReachesItsOwnHostFunctionWithArgumentsAndResult) {
    std::vector<tk_host_entry> table = fake_table();
    start(table);
#define TK_FN(result_type, call, params, cargs)                              \
    {                                                                         \
        SCOPED_TRACE(#call);                                                  \
        seen = Seen{};                                                        \
        result_type r{};                                                      \
        std::vector<uintptr_t> sent = call_with_distinct_args(&::call, r);    \
        EXPECT_EQ(seen.name, #call);                                          \
        EXPECT_EQ(seen.args, sent);                                           \
        EXPECT_EQ(r, result_of(#call));                                       \
    }
#define TK_FN_VA(result, name, params, args, last)
#include "tk/api_list.h"
#undef TK_FN
#undef TK_FN_VA
}

TEST_F(ForwarderTest, VariadicCallHandsItsTextArgumentsOn) {
    std::vector<tk_host_entry> table = fake_table();
    start(table);
    const ProWchar file[] = L"msg_user.txt";
    const char key[] = "USER %0s";
    EXPECT_EQ(ProMessageDisplay(file, key, "first", "second"), result_of("ProMessageDisplay"));
    EXPECT_EQ(seen.name, "ProMessageDisplay");
    EXPECT_EQ(seen.args, (std::vector<uintptr_t>{as_bits(&file[0]), as_bits(&key[0])}));
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ForwarderTest, LooksEachFunctionUpOncePerStart) {
    std::vector<tk_host_entry> table = fake_table();
    start(table);
    ProMdl mdl = nullptr;
    EXPECT_EQ(ProMdlCurrentGet(&mdl), result_of("ProMdlCurrentGet"));
    // The table now names another function: a forwarder that looked up again
    // would reach it.
    for (tk_host_entry& e : table)
        if (std::strcmp(e.name, "ProMdlCurrentGet") == 0) e.fn = reinterpret_cast<tk_host_fn>(&other_mdl_current_get);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ProMdlCurrentGet(&mdl), result_of("ProMdlCurrentGet"));
    // A new start looks up afresh.
    user_terminate_plus();
    start(table);
    EXPECT_EQ(ProMdlCurrentGet(&mdl), 4242);
}

TEST_F(ForwarderTest, AMissingFunctionFailsAndIsNotSearchedAgain) {
    std::vector<tk_host_entry> table = fake_table();
    char hidden[32] = "-";  // ProSelbufferClear under a name no call has
    for (tk_host_entry& e : table)
        if (std::strcmp(e.name, "ProSelbufferClear") == 0) e.name = hidden;
    start(table);
    EXPECT_EQ(ProSelbufferClear(), PRO_TK_NOT_IMPLEMENTED);
    EXPECT_EQ(seen.name, "");
    std::strcpy(hidden, "ProSelbufferClear");  // the table gains it after the miss
    EXPECT_EQ(ProSelbufferClear(), PRO_TK_NOT_IMPLEMENTED);
    EXPECT_EQ(seen.name, "");
    // Other calls are not affected.
    EXPECT_EQ(ProSelbufferSelectionAdd(nullptr), result_of("ProSelbufferSelectionAdd"));
    user_terminate_plus();
    start(table);
    EXPECT_EQ(ProSelbufferClear(), result_of("ProSelbufferClear"));
}

TEST_F(ForwarderTest, AnEntryWithoutAFunctionCountsAsMissing) {
    std::vector<tk_host_entry> table = fake_table();
    for (tk_host_entry& e : table)
        if (std::strcmp(e.name, "ProArrayFree") == 0) e.fn = nullptr;
    start(table);
    EXPECT_EQ(ProArrayFree(nullptr), PRO_TK_NOT_IMPLEMENTED);
    EXPECT_EQ(seen.name, "");
}

TEST_F(ForwarderTest, CallsBeforeStartAndAfterStopFail) {
    user_terminate_plus();  // whatever an earlier test left, nothing is bound now
    ProMdl mdl = nullptr;
    EXPECT_EQ(ProMdlCurrentGet(&mdl), PRO_TK_NOT_IMPLEMENTED);
    EXPECT_EQ(ProMessageDisplay(L"f", "k", "a", "b"), PRO_TK_NOT_IMPLEMENTED);
    EXPECT_EQ(seen.name, "");
    // A call before the start leaves nothing behind that the start cannot mend.
    std::vector<tk_host_entry> table = fake_table();
    start(table);
    EXPECT_EQ(ProMdlCurrentGet(&mdl), result_of("ProMdlCurrentGet"));
    user_terminate_plus();
    seen = Seen{};
    EXPECT_EQ(ProMdlCurrentGet(&mdl), PRO_TK_NOT_IMPLEMENTED);
    EXPECT_EQ(seen.name, "");
}

TEST_F(ForwarderTest, StopThenStartWithAnotherTableReachesTheNewFunctions) {
    std::vector<tk_host_entry> first = fake_table();
    start(first);
    ProMdl mdl = nullptr;
    EXPECT_EQ(ProMdlCurrentGet(&mdl), result_of("ProMdlCurrentGet"));
    user_terminate_plus();
    std::vector<tk_host_entry> second = {{"ProMdlCurrentGet", reinterpret_cast<tk_host_fn>(&other_mdl_current_get)}};
    start(second);
    EXPECT_EQ(ProMdlCurrentGet(&mdl), 4242);
    EXPECT_EQ(ProSelbufferClear(), PRO_TK_NOT_IMPLEMENTED) << "the second table lacks it";
}

TEST_F(ForwarderTest, ARefusedAddinStartLeavesNothingBound) {
    std::vector<tk_host_entry> table = fake_table();
    fake_addin.result = PRO_TK_GENERAL_ERROR;
    tk_handover h = tkhost::make_handover(table.data(), static_cast<uint32_t>(table.size()));
    ProWchar err[TK_ERROR_TEXT_SIZE] = {};
    ASSERT_EQ(user_initialize_plus(&h, err), PRO_TK_GENERAL_ERROR);
    ProMdl mdl = nullptr;
    EXPECT_EQ(ProMdlCurrentGet(&mdl), PRO_TK_NOT_IMPLEMENTED);
}

}  // namespace
