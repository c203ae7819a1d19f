/*
 * Checks the helper that cuts a caption at its last space and the one that builds the About text
 * from a caption, a description and two years. The program's own constants run through the same
 * helpers as made-up input, so a change to a caption, description or year constant also needs new
 * literals here.
 */
#include "text/AppInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolvar;

// A single space goes, together with what follows it: "a  b" is cut at the second space and keeps
// the first, giving "a ".
TEST(StripLastWord, DropsTheLastSpaceAndWhatFollows) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Tolvar Split 1.4", "Tolvar Split"},
        {"TolvarSplit", "TolvarSplit"},
        {"", ""},
        {"Tolvar Split ", "Tolvar Split"},
        {" Split", ""},
        {" ", ""},
        {"a  b", "a "},
        {"Tolvar\tSplit", "Tolvar\tSplit"}, // only the space character counts
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which input failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripLastWord(c.text), c.expected);
    }
    EXPECT_EQ(StripLastWord(AppCaption), "Tolvar Split");
    EXPECT_EQ(StripLastWord(std::string(70000, 'x') + " y"), std::string(70000, 'x')); // no 16-bit limit
}

TEST(AboutText, ForTheAboutCommand) {
    EXPECT_EQ(AboutText(AppCaption, AboutDescription, AboutFirstYear, AboutSecondYear),
              std::string(AppCaption) + "\r\r"
                                        "Split and join large file for large files distribution.\r\r"
                                        "Web: https://tolvar.example\r"
                                        "E-mail: split@tolvar.example\r\r"
                                        "Copyright (C) 2001-2003 Tolvar Apps");
}

TEST(AboutText, SecondYearZeroShowsTheFirstYearAlone) {
    const std::string text = AboutText("T 1", "D", 2001, 0);
    EXPECT_EQ(text.substr(text.rfind('\r') + 1), "Copyright (C) 2001 Tolvar Apps");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.back(), '\r');
}

TEST(AboutText, YearsAreJoinedByAHyphenWithoutSpaces) {
    const std::string text = AboutText("T 1", "D", 1999, 65535);
    EXPECT_NE(text.find("1999-65535"), std::string::npos);
}
