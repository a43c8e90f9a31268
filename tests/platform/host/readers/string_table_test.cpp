// The host's string table reader: entries, escapes, UTF-8, and every malformed line refused.
#include <gtest/gtest.h>

#include <string>

#include "readers/string_table.h"

using namespace tshost;

namespace {

// Runs ParseStringTable over one text that must be accepted whole, then over a table of malformed
// texts that must each be refused. The accepted text is compared as a complete map, so a lost,
// extra or altered entry fails. Each malformed case is a BadStrings row that becomes a test of its
// own, and one shared body checks the answer, the emptied map and the error message.
TEST(StringTable, ReadsEntriesEscapesAndUtf8) {
    // Starts with a byte order mark, mixes both line endings and leaves the last line without one.
    // The last literal is split before the "e" because a hex escape takes in every hex digit that
    // follows it.
    const std::string text =
        "\xef\xbb\xbf# Tap-Step strings\r\n"
        "\n"
        "10000 \"Tap-Step\"\r\n"
        "   # indented comment\n"
        "10001\t \"Moves, scales or rotates by a fixed step\"  \n"
        "10002 \"a \\\"quote\\\", a \\\\ and\\na line\\tand tab\"\n"
        "-5 \"\"\n"
        "2147483647 \"Gr\xc3\xbc\xc3\x9f"
        "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x91\x86\"";
    std::map<int32_t, std::string> out;
    std::string error;
    ASSERT_TRUE(ParseStringTable(text, "strings.str", out, error)) << error;
    std::map<int32_t, std::string> want = {
        {10000, "Tap-Step"},
        {10001, "Moves, scales or rotates by a fixed step"},
        {10002, "a \"quote\", a \\ and\na line\tand tab"},
        {-5, ""},
        {2147483647,
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x91\x86"},
    };
    EXPECT_EQ(out, want);
}

struct BadStrings {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters and digits.
    const char* name;
    // A std::string rather than a char pointer, because the ControlChar case has a zero byte
    // inside its text.
    std::string text;
    int line;
    const char* says;
};

class StringTableRejects : public ::testing::TestWithParam<BadStrings> {};

TEST_P(StringTableRejects, WithFileLineAndReason) {
    const BadStrings& c = GetParam();
    // The old entry shows that a refusal empties the map, and the good entry 10000 read before the
    // bad line must not stay either.
    std::map<int32_t, std::string> out = {{1, "stale"}};
    std::string error;
    EXPECT_FALSE(ParseStringTable(c.text, "strings.str", out, error));
    EXPECT_TRUE(out.empty());
    const std::string where = "strings.str: line " + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

// Each case opens with a comment, a blank line and a good entry, so the line count is tested.
const std::string kLead = "# strings\n\n10000 \"Tap-Step\"\n";

INSTANTIATE_TEST_SUITE_P(
    Malformed, StringTableRejects,
    ::testing::Values(BadStrings{"Unclosed", kLead + "10001 \"Moves\n", 4, "missing closing quote"},
                      BadStrings{"EscapedLastQuote", kLead + "10001 \"Moves\\\"\n", 4, "missing closing quote"},
                      BadStrings{"BackslashAtEnd", kLead + "10001 \"Moves\\", 4, "missing closing quote"},
                      BadStrings{"BadEscape", kLead + "10001 \"a\\qb\"\n", 4, "bad escape \\q"},
                      BadStrings{"TextAfterQuote", kLead + "10001 \"a\" b\n", 4, "text after the closing quote"},
                      BadStrings{"CommentAfterQuote", kLead + "10001 \"a\" # b\n", 4, "text after the closing quote"},
                      BadStrings{"Duplicate", kLead + "10001 \"a\"\n10000 \"b\"\n", 5,
                                 "ID 10000 given twice (first on line 3)"},
                      BadStrings{"NotUtf8", kLead + "10001 \"caf\xe9\"\n", 4, "invalid UTF-8"},
                      BadStrings{"Overlong", kLead + "10001 \"\xc0\xaf\"\n", 4, "invalid UTF-8"},
                      BadStrings{"Surrogate", kLead + "10001 \"\xed\xa0\x80\"\n", 4, "invalid UTF-8"},
                      BadStrings{"CutSequence", kLead + "10001 \"\xe6\x97\"\n", 4, "invalid UTF-8"},
                      BadStrings{"BadInComment", kLead + "# caf\xe9\n", 4, "invalid UTF-8"},
                      BadStrings{"IdNotNumber", kLead + "name \"a\"\n", 4, "ID \"name\" is not an Int32"},
                      BadStrings{"IdTooBig", kLead + "2147483648 \"a\"\n", 4, "not an Int32"},
                      BadStrings{"NoId", kLead + "\"a\"\n", 4, "expected an ID"},
                      BadStrings{"NoText", kLead + "10001\n", 4, "without a text"},
                      BadStrings{"UnquotedText", kLead + "10001 Moves\n", 4, "double-quoted"},
                      BadStrings{"NoSpace", kLead + "10001\"a\"\n", 4, "spaces between"},
                      BadStrings{"ControlChar", kLead + std::string("10001 \"a\0b\"\n", 11), 4, "control character"}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
