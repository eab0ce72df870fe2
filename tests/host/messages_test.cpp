// The host's message files: four-line entries, refused by file and line when
// broken; texts formatted from their placeholders.
#include <gtest/gtest.h>

#include <string>

#include "tkhost/host.h"

namespace {

using tkhost::MessageFileError;

// The four lines are key, text, translation and an end line of "#". An empty third line is an
// empty translation, a carriage return after the "#" is tolerated, and blank lines between entries
// are skipped.
TEST(MessageFile, ReadsEntriesOfFourLines) {
    auto entries = tkhost::parse_message_file("USER %0s\n%0s\n\n#\r\n\nTEST\nTest\nEssai\n#\n", "msg.txt");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("USER %0s").text, "%0s");
    EXPECT_EQ(entries.at("USER %0s").translation, "");
    EXPECT_EQ(entries.at("TEST").text, "Test");
    EXPECT_EQ(entries.at("TEST").translation, "Essai");
    EXPECT_TRUE(tkhost::parse_message_file("", "empty.txt").empty());
}

// The line reported is the one at fault, except for an entry that ends early: there it is the line
// of its key, 5 in the second case.
TEST(MessageFile, RefusesBrokenShapesWithFileAndLine) {
    struct Case {
        const char* name;
        // The content is a std::string so that it can hold a NUL. That case passes its length of 9
        // bytes, since a bare literal would be cut at the NUL.
        std::string content;
        const char* says;
    } cases[] = {
        {"no end line", "KEY\ntext\n\nX\n", "msg.txt:4:"},
        {"ends early", "A\na\n\n#\nKEY\ntext\n", "msg.txt:5:"},
        {"stray end line", "#\n", "msg.txt:1:"},
        {"key twice", "K\na\n\n#\nK\nb\n\n#\n", "msg.txt:5:"},
        {"NUL in a line", std::string("A\na\0b\n\n#\n", 9), "msg.txt:2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // If nothing is thrown this stays empty, and the prefix check below fails.
        std::string what;
        try {
            tkhost::parse_message_file(c.content, "msg.txt");
        } catch (const MessageFileError& e) {
            what = e.what();
        }
        EXPECT_EQ(what.rfind(c.says, 0), 0u) << what;
    }
}

TEST(MessageText, FormatsPlaceholdersByIndex) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* shown;
        // This is the highest index plus one, not the number of placeholders: "%0s and %2s" has
        // two but reads 3. An argument that is not given shows as nothing, and a percent sign
        // without an index is plain text.
        int reads;
    } cases[] = {
        {"%0s", {"Enter"}, "Enter", 1},
        {"a %1s b %0s", {"x", "y"}, "a y b x", 2},
        {"no placeholders", {}, "no placeholders", 0},
        {"%0s and %2s", {"only one"}, "only one and ", 3},
        {"100% sure %", {}, "100% sure %", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tkhost::format_message(c.text, c.args), c.shown);
        EXPECT_EQ(tkhost::message_arg_count(c.text), c.reads);
    }
}

TEST(WideText, RoundTripsThroughUtf8) {
    // The samples hold UTF-8 sequences of two, three and four bytes. The last needs a surrogate
    // pair where wchar_t has 16 bits.
    for (std::string s : {"msg_user.txt", "Zo\xc3\xab", "\xe2\x82\xac 5", "\xf0\x9f\x94\xa7 tool"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(tkhost::narrow(tkhost::widen(s)), s);
    }
    EXPECT_EQ(tkhost::widen("\xff"), std::wstring(1, L'\xFFFD')) << "a broken sequence is replaced, not dropped";
}

}  // namespace
