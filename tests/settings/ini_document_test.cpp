/*
 * Checks the INI document that underlies the settings: parsing bytes into sections and keys,
 * reporting unreadable lines, and writing the text back with as little change as possible. Parse
 * returns a document even when lines are bad and puts the problems into a separate vector. Get
 * looks up a key by section, Set edits or adds one line, and Serialize gives the bytes back, so
 * comments, blank lines and bad lines survive an edit. The UTF-8 helpers are tested here too, as
 * parsing refuses lines that are not well formed.
 */
#include "settings/ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/utf8_text.h"

namespace zek::settings {
namespace {

IniDocument ParseClean(const std::string& bytes) {
    std::vector<LineProblem> problems;
    IniDocument document = IniDocument::Parse(bytes, problems);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // vector. The check is not fatal, and the document is returned either way.
    EXPECT_TRUE(problems.empty()) << "first bad line: " << problems.front().line;
    return document;
}

TEST(IniDocument, ReadsKeysOfTheirSectionWithTheValueToTheEndOfTheLine) {
    // Only the first '=' splits a line, so the later '=' and the ';' stay in the value. Spaces
    // around section names and keys are dropped, as is the carriage return before a line feed.
    const IniDocument document = ParseClean(
        "; a comment\n"
        "# another = not a key\n"
        "  [ sensor1 ]  \n"
        "name=Piec = stary ; nie komentarz\r\n"
        "  shown = 1\n"
        "\n"
        "[sensor2]\n"
        "name=\n"
        "name=Wanna\n");
    ASSERT_TRUE(document.Get("sensor1", "name"));
    EXPECT_EQ(document.Get("sensor1", "name")->text, "Piec = stary ; nie komentarz");
    // Lines are counted from 1, and comments count too: two comments and the section header come
    // before this key.
    EXPECT_EQ(document.Get("sensor1", "name")->line, 4U);
    EXPECT_EQ(document.Get("sensor1", "shown")->text, "1");
    // The last of two wins, as a later line overrides an earlier one.
    EXPECT_EQ(document.Get("sensor2", "name")->text, "Wanna");
    EXPECT_FALSE(document.Get("sensor2", "shown"));
    // A line that starts with '#' yields no key, even though it contains an '='.
    EXPECT_FALSE(document.Get("", "another "));
}

TEST(IniDocument, AByteOrderMarkIsNoPartOfTheFirstLine) {
    // If the mark stayed on the line, the line would not start with '[' and width would not land
    // in the window section.
    const IniDocument document = ParseClean("\xEF\xBB\xBF[window]\r\nwidth=800\r\n");
    ASSERT_TRUE(document.Get("window", "width"));
    EXPECT_EQ(document.Get("window", "width")->text, "800");
}

TEST(IniDocument, ReportsEachLineItCannotReadAndKeepsIt) {
    const std::string bytes =
        "[window]\n"
        "width 1100\n"                 // 2: no '='
        "=5\n"                         // 3: no key
        "[broken\n"                    // 4: no closing bracket
        "name=\xC3\x28\n"              // 5: not UTF-8
        "height=760\n";
    std::vector<LineProblem> problems;
    const IniDocument document = IniDocument::Parse(bytes, problems);
    const std::vector<LineProblem> expected{{2, LineFault::kNotAKey},
                                            {3, LineFault::kNotAKey},
                                            {4, LineFault::kNotAKey},
                                            {5, LineFault::kNotUtf8}};
    EXPECT_EQ(problems, expected);
    // The bad lines come back byte for byte, the one that is not UTF-8 included, so parsing loses
    // nothing of the user's text.
    EXPECT_EQ(document.Serialize(), bytes);
    EXPECT_EQ(document.Get("window", "height")->text, "760");
}

TEST(IniDocument, SetChangesOnlyItsOwnLine) {
    IniDocument document = ParseClean(
        "; kept\n"
        "[sensor1]\n"
        "name=Piec\n"
        "alarm_colour=red\n"
        "\n"
        "; before window\n"
        "[window]\n"
        "width=800\n");
    document.Set("sensor1", "name", "Wanna");
    // A new key goes after the last key of its section and before the blank line, so the comment
    // that introduces the next section stays next to it.
    document.Set("sensor1", "shown", "1");
    document.Set("window", "width", "1100");
    // A section that does not exist yet is added at the end, set off by a blank line.
    document.Set("files", "folder", "/home/ola/pomiary");
    EXPECT_EQ(document.Serialize(),
              "; kept\n"
              "[sensor1]\n"
              "name=Wanna\n"
              "alarm_colour=red\n"
              "shown=1\n"
              "\n"
              "; before window\n"
              "[window]\n"
              "width=1100\n"
              "\n"
              "[files]\n"
              "folder=/home/ola/pomiary\n");
}

TEST(IniDocument, ALineBreakInAValueCannotStartANewLine) {
    IniDocument document;
    // Each carriage return and line feed becomes one space, so "\r\n" leaves two. Kept as they
    // are, the breaks would turn the rest of the value into a window section with its own width.
    document.Set("sensor1", "name", "Piec\n[window]\r\nwidth=1");
    EXPECT_EQ(document.Serialize(), "[sensor1]\nname=Piec [window]  width=1\n");
}

struct Utf8Case {
    // Used as the test's name by the lambda below, so it may hold only letters and digits and must
    // be unique among the cases.
    const char* name;
    std::string bytes;
    bool valid;
};

class Utf8Text : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, TellsWellFormedText) { EXPECT_EQ(IsUtf8(GetParam().bytes), GetParam().valid); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Text,
    testing::Values(Utf8Case{"Ascii", "Piec", true},
                    Utf8Case{"Polish", "Łaźnia żółć", true},
                    Utf8Case{"FourBytes", "\xF0\x9F\x94\xA5", true},
                    Utf8Case{"Latin1", "\xB3\xB9", false},
                    Utf8Case{"StrayContinuation", "a\x80", false},
                    Utf8Case{"Overlong", "\xC0\xAF", false},
                    Utf8Case{"OverlongThree", "\xE0\x80\xAF", false},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                    Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", false},
                    Utf8Case{"CutShort", "\xC5", false}),
    [](const testing::TestParamInfo<Utf8Case>& tested) { return tested.param.name; });

TEST(Utf8Text, CountsCharactersNotBytes) {
    // Two of the six letters take two bytes each in UTF-8, so counting bytes would give 8.
    EXPECT_EQ(Utf8Length("Łaźnia"), 6U);
    EXPECT_EQ(Utf8Length("\xF0\x9F\x94\xA5x"), 2U);
}

}  // namespace
}  // namespace zek::settings
