// The host's integer prompt: an answer that is not a 32-bit integer is refused
// with a message and asked again; no answer leaves the value as it was.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "sweep.h"
#include "tkhost/host.h"

namespace faults {
namespace {

using Answers = std::vector<std::optional<std::string>>;
using IntegerRead = ProError (*)(const int*, int*);

// No case expects this number as its result, so finding it after a read means that nothing was
// written.
constexpr int untouched = 123454321;

// An answer of nullopt stands for no answer, an empty string for an empty one. Both end the read
// without a message. The name is used for tracing alone, so it may contain blanks.
struct AnswerCase {
    const char* name;
    Answers answers;
    std::optional<int> value;  // none: the read fails and the value stays untouched
    int refused;               // answers refused, each with a message, before the one that counts
};

// The answer after a refused one differs from what a careless conversion would give. Cut to 32
// bits, 4294967296 would become 0 and 4294967295 would become -1, while the cases expect 1 and 2.
// Likewise "12abc" must not pass as 12, nor "0x10" as 0 or 16.
const std::vector<AnswerCase> answer_cases = {
    {"zero", {"0"}, 0, 0},
    {"a plain number", {"955"}, 955, 0},
    {"minus one", {"-1"}, -1, 0},
    {"minus zero", {"-0"}, 0, 0},
    {"blanks around a number", {" \t42 "}, 42, 0},
    {"leading zeros", {"0000000000000000000042"}, 42, 0},
    {"leading zeros before the largest", {"+0000000002147483647"}, INT_MAX, 0},
    {"largest 32-bit integer", {"2147483647"}, INT_MAX, 0},
    {"smallest 32-bit integer", {"-2147483648"}, INT_MIN, 0},
    {"one above the largest", {"2147483648", "7"}, 7, 1},
    {"one below the smallest", {"-2147483649", "-7"}, -7, 1},
    {"2 to the 32", {"4294967296", "1"}, 1, 1},
    {"2 to the 32 less one", {"4294967295", "2"}, 2, 1},
    {"2 to the 64", {"18446744073709551616", "3"}, 3, 1},
    {"far beyond 64 bits", {"-99999999999999999999999999999999", "4"}, 4, 1},
    {"a word", {"abc", "5"}, 5, 1},
    {"a number followed by text", {"12abc", "6"}, 6, 1},
    {"a fraction", {"1.5", "8"}, 8, 1},
    {"a hexadecimal number", {"0x10", "9"}, 9, 1},
    {"a sign alone", {"-", "10"}, 10, 1},
    {"several refusals in a row", {"x", "99999999999", "1e3", "11"}, 11, 3},
    {"an empty answer", {""}, std::nullopt, 0},
    {"blanks only", {"  \t "}, std::nullopt, 0},
    {"no answer at all", {std::nullopt}, std::nullopt, 0},
    {"a refusal, then no answer", {"abc", std::nullopt}, std::nullopt, 1},
    {"a refusal, then an empty answer", {"4294967296", ""}, std::nullopt, 1},
};

TEST(PromptAnswers, IntegerReadTakesOnly32BitIntegers) {
    for (const AnswerCase& c : answer_cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case starts the messages and the live arrays from nothing, so the
        // counts below belong to one read.
        tkhost::Host host;
        size_t asked = 0;
        Answers answers = c.answers;
        host.set_answer_source([&]() -> std::optional<std::string> {
            // Past the end of the list the prompt gets no answer and the count stays put, so a
            // read that asks too often ends instead of running off the vector.
            if (asked >= answers.size()) return std::nullopt;
            return answers[asked++];
        });
        auto read = host_fn<IntegerRead>("ProMessageIntegerRead");
        ASSERT_NE(read, nullptr);

        int value = untouched;
        ProError status = read(nullptr, &value);

        if (c.value) {
            EXPECT_EQ(status, PRO_TK_NO_ERROR);
            EXPECT_EQ(value, *c.value);
        } else {
            EXPECT_NE(status, PRO_TK_NO_ERROR);
            EXPECT_EQ(value, untouched) << "a failed read changed the value";
        }
        // The last answer taken is the one that counts, or the missing one that ends the read.
        // Three refusals and then "11" make four.
        EXPECT_EQ(asked, static_cast<size_t>(c.refused) + 1) << "answers asked for";
        EXPECT_EQ(host.messages().size(), static_cast<size_t>(c.refused))
            << "one message per refused answer: " << ::testing::PrintToString(host.messages());
        // Holds for failed reads as well: whatever the outcome, no array may remain charged to the
        // add-in.
        EXPECT_EQ(host.live_arrays(tkhost::ArrayOwner::addin), 0u);
    }
}

}  // namespace
}  // namespace faults
