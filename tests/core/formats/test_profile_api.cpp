// The settings file layer against the system's own profile functions
// (GetPrivateProfileStringA, GetPrivateProfileIntA,
// WritePrivateProfileStringA), case by case: what one reads from a file, the
// other reads too, and a file written by either reads the same through both.
// Windows only; under Wine it checks against Wine's implementation.
#include "CaseNames.h"
#include "TestSupport.h"
#include "files/SystemText.h"
#include "formats/IniFile.h"
#include "formats/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

using namespace tolvar;
using namespace tolvar::test;

namespace {

// What both return for a key that is not there.
const std::string Missing = "(missing)";

// Passing Missing as the default keeps an absent key apart from one that is present but empty,
// since an empty value comes back as an empty string.
std::string ApiRead(const std::string& path, const std::string& section, const std::string& key) {
    // The buffer a TIniFile reads into: 2,047 characters and the terminator.
    char buffer[IniFile::MaxValueLength + 1] = {};
    // The returned length leaves out the terminator. A value that is too long fills the buffer and
    // is cut to 2,047 characters.
    const DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), Missing.c_str(), buffer, sizeof buffer, path.c_str());
    return std::string(buffer, length);
}

// Parses the file from disk again on each call, so a check made after a write sees what reached
// the file and not what an IniFile still holds in memory. The default is the same as in ApiRead,
// so a key absent on both sides compares equal.
std::string OurRead(const std::string& path, const std::string& section, const std::string& key) {
    return ReadSettingsFile(path).readString(section, key, Missing);
}

// --- Reading ----------------------------------------------------------------

struct ReadCase {
    const char* what;
    // The exact bytes of the file, line ends and any byte order mark included.
    std::string file;
    std::string section;
    std::string key;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// The table holds no expected values: the system's answer is the expectation. A case therefore
// also passes when both sides return Missing, as MissingKey is meant to.
TEST_P(ProfileRead, GivesWhatTheProfileFunctionsGive) {
    const ReadCase& c = GetParam();
    TempDir dir;
    // The profile functions look for a bare file name in the Windows directory, so they must be
    // given the path inside the temporary directory.
    const std::string path = dir.file("TolvarApps.ini");
    // The Win32 function of the same name is visible here too; the two string arguments select the
    // test helper.
    WriteFile(path, c.file);
    EXPECT_EQ(OurRead(path, c.section, c.key), ApiRead(path, c.section, c.key));
}

// LongValueIsCut writes 3,000 characters, but ApiRead can return 2,047 at most, so OurRead has to
// cut at the same place. In new cases, note that a \x escape takes in every hexadecimal digit
// after it: text that begins with a digit or a letter from a to f needs a separate literal.
const ReadCase ReadCases[] = {
    {"Plain", "[S]\r\nk=v\r\n", "S", "k"},
    {"BlanksAndTabsAroundTheValue", "[S]\r\nk =  v a  \t\r\n", "S", "k"},
    {"BlanksAndTabsAroundTheKey", "[S]\r\n\t k \t=\tv\r\n", "S", "k"},
    {"DoubleQuotes", "[S]\r\nk=\"quoted\"\r\n", "S", "k"},
    {"SingleQuotes", "[S]\r\nk='single'\r\n", "S", "k"},
    {"QuotesWithBlanksOutside", "[S]\r\nk= \"a\" \r\n", "S", "k"},
    {"BlanksInsideQuotes", "[S]\r\nk=\" a \"\r\n", "S", "k"},
    {"MismatchedQuotes", "[S]\r\nk=\"x'\r\n", "S", "k"},
    {"OneQuote", "[S]\r\nk=\"\r\n", "S", "k"},
    {"EmptyQuotes", "[S]\r\nk=\"\"\r\n", "S", "k"},
    {"ThreeQuotes", "[S]\r\nk=\"\"\"\r\n", "S", "k"},
    {"QuoteAtTheStartOnly", "[S]\r\nk=\"abc\r\n", "S", "k"},
    {"QuotesInside", "[S]\r\nk=a \"b\" c\r\n", "S", "k"},
    {"LoneCrEndsLines", "[S]\rk=1\rj=2\r", "S", "j"},
    {"LfEndsLines", "[S]\nk=1\nj=2\n", "S", "j"},
    {"CrCrLf", "[S]\r\r\nk=1\r\r\nj=2\r\r\n", "S", "j"},
    {"LastLineWithoutEnd", "[S]\r\nk=1", "S", "k"},
    {"ByteOrderMark", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k"},
    {"NamesInAnyCase", "[s]\r\nKEY=1\r\n", "S", "key"},
    {"BlanksAroundNames", " [ S ] \r\n  k  =1\r\n", "S", "k"},
    {"ValueWithEquals", "[S]\r\nk=a=b\r\n", "S", "k"},
    {"EmptyValue", "[S]\r\nk=\r\n", "S", "k"},
    {"MissingKey", "[S]\r\nk=1\r\n", "S", "j"},
    {"MissingSection", "[S]\r\nk=1\r\n", "T", "k"},
    {"KeyOfAnotherSection", "[T]\r\nk=1\r\n[S]\r\n", "S", "k"},
    {"DuplicateSectionsFirstWins", "[S]\r\nk=1\r\n[S]\r\nk=2\r\n", "S", "k"},
    {"DuplicateSectionsSecondUnread", "[S]\r\nk=1\r\n[S]\r\nj=2\r\n", "S", "j"},
    {"DuplicateKeysFirstWins", "[S]\r\nk=1\r\nk=2\r\n", "S", "k"},
    {"LineWithoutEquals", "[S]\r\njustkey\r\n", "S", "justkey"},
    {"NonAsciiValue", "[S]\r\nk=caf\xC3\xA9\r\n", "S", "k"},
    {"LongValueIsCut", "[S]\r\nk=" + std::string(3000, 'v') + "\r\n", "S", "k"},
    {"SemicolonLineInASection", "[S]\r\n;k=1\r\nk=2\r\n", "S", "k"},
};

// GoogleTest wants parameter names that are unique within the suite and made of letters, digits
// and underscores, and the `what` texts keep to that.
INSTANTIATE_TEST_SUITE_P(IniFile, ProfileRead, ::testing::ValuesIn(ReadCases), NameByWhat());

// --- Whole numbers ----------------------------------------------------------

struct NumberCase {
    const char* what;
    // Placed straight after "n=", so blanks at either end become part of the line.
    std::string value;
    // Where the whole-number syntax of the custom size edit reads a value
    // otherwise than GetPrivateProfileIntA, that syntax is kept on purpose.
    std::optional<int> ours; // nothing: the same as the API
};

class ProfileNumber : public ::testing::TestWithParam<NumberCase> {};

// Both readers get the default 7, so a result of 7 stands for text that was not taken as a number.
// No case may use 7 as its real value, or the two could not be told apart.
TEST_P(ProfileNumber, ReadsAsTheProfileFunctionsOrAsTheSizeEdit) {
    const NumberCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    WriteFile(path, "[S]\r\nn=" + c.value + "\r\n");
    const IniFile ini = ReadSettingsFile(path);
    // The function returns an unsigned number: -50 arrives as 4294967246, and the cast turns it
    // back into -50.
    const int api = static_cast<int>(GetPrivateProfileIntA("S", "n", 7, path.c_str()));
    // A case with its own number is held to that number whatever the system reads; the system's
    // reading then appears only in the failure message.
    EXPECT_EQ(ini.readInteger("S", "n", 7), c.ours.value_or(api)) << "the profile functions read " << api;
}

// Empty braces ask for agreement with the system. TrailingLetters expects 7, the default, because
// "12abc" is refused as a whole; HexWithDollar expects 2 * 16 = 32.
const NumberCase NumberCases[] = {
    {"Decimal", "1413", {}},      {"Negative", "-50", {}},         {"BlanksAround", "  12  ", {}},
    {"HexWith0x", "0x20", {}},    {"TrailingLetters", "12abc", 7}, // not a number: the default
    {"HexWithDollar", "$20", 32},                                  // hexadecimal, as the size edit reads it
};

INSTANTIATE_TEST_SUITE_P(IniFile, ProfileNumber, ::testing::ValuesIn(NumberCases), NameByWhat());

// --- Writing ----------------------------------------------------------------

struct Write {
    std::string section;
    std::optional<std::string> key; // nothing: erase the section
    // Not used when the key is absent.
    std::string value;
};

// A key to read back from both files once all the writes are done.
struct Probe {
    std::string section;
    std::string key;
};

struct WriteCase {
    const char* what;
    std::string file;
    // Applied in this order, which matters where a later write touches a section erased earlier.
    std::vector<Write> writes;
    std::vector<Probe> probes;
    // A mend kept on purpose: the files then read differently, as `why` says.
    const char* mend = nullptr;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

// Two files start with the same bytes. Ours is changed in memory and stored once at the end, while
// the system's is changed through the API write by write. The probes then compare what the two
// files say, not their bytes.
TEST_P(ProfileWrite, LeavesAFileThatReadsTheSame) {
    const WriteCase& c = GetParam();
    TempDir dir;
    const std::string ours = dir.file("ours.ini");
    const std::string theirs = dir.file("theirs.ini");
    WriteFile(ours, c.file);
    WriteFile(theirs, c.file);
    IniFile ini = ReadSettingsFile(ours);
    for (const Write& w : c.writes) {
        if (w.key) {
            ini.writeString(w.section, *w.key, w.value);
            WritePrivateProfileStringA(w.section.c_str(), w.key->c_str(), w.value.c_str(), theirs.c_str());
        } else {
            ini.eraseSection(w.section);
            // A null key removes the whole section with its keys.
            WritePrivateProfileStringA(w.section.c_str(), nullptr, nullptr, theirs.c_str());
        }
    }
    WriteSettingsFile(ours, ini);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str()); // flushes the system's copy
    for (const Probe& p : c.probes) {
        SCOPED_TRACE(p.section + " / " + p.key);
        const std::string expected = ApiRead(theirs, p.section, p.key);
        // Holds for the mended cases as well: however our file differs from the system's, both
        // readers must understand it alike.
        EXPECT_EQ(ApiRead(ours, p.section, p.key), OurRead(ours, p.section, p.key)) << "our file, read both ways";
        // A mended case must differ at each of its probes, so a key on which both files agree
        // cannot be probed there. In EraseEveryCopyOfASection ours reads Missing, while the
        // system's file must still yield a value for k.
        if (c.mend) {
            EXPECT_NE(OurRead(ours, p.section, p.key), expected) << c.mend;
        } else {
            EXPECT_EQ(OurRead(ours, p.section, p.key), expected);
        }
    }
}

// EraseThenWrite removes S and then creates it again with k=3, so j must be gone, while T, which
// no write names, keeps t=1.
const WriteCase WriteCases[] = {
    {"NewKeyInANewFile", "", {{"S", "k", "v"}}, {{"S", "k"}}},
    {"NewSectionAfterOthers", "[A]\r\nx=1\r\n", {{"B", "y", "2"}}, {{"A", "x"}, {"B", "y"}}},
    {"ReplacedKeyInAnyCase", "[s]\r\nKeY=old\r\n", {{"S", "key", "new"}}, {{"S", "key"}}},
    {"ValueWithBlanksAndQuotes", "", {{"S", "k", "  v  "}, {"S", "q", "\"q\""}}, {{"S", "k"}, {"S", "q"}}},
    {"AfterAByteOrderMark", "\xEF\xBB\xBF[S]\r\nk=1\r\n", {{"S", "j", "2"}}, {{"S", "k"}, {"S", "j"}}},
    {"EraseThenWrite",
     "[S]\r\nk=1\r\nj=2\r\n[T]\r\nt=1\r\n",
     {{"S", {}, ""}, {"S", "k", "3"}},
     {{"S", "k"}, {"S", "j"}, {"T", "t"}}},
    {"LoneCrFile", "[S]\rk=1\rj=2\r", {{"S", "k", "3"}}, {{"S", "k"}, {"S", "j"}}},
    {"EraseEveryCopyOfASection",
     "[S]\r\nk=1\r\n[T]\r\n[S]\r\nk=2\r\n",
     {{"S", {}, ""}},
     {{"S", "k"}},
     "every copy of a section is erased, so that no stale copy is read afterwards"},
    {"ValueWithALineBreak",
     "[S]\r\nk=1\r\n",
     {{"S", "k", "a\r\n[Evil]\r\nx=1"}},
     {{"S", "k"}, {"Evil", "x"}},
     "a value with a line break is not stored, so that it cannot add keys or sections"},
};

INSTANTIATE_TEST_SUITE_P(IniFile, ProfileWrite, ::testing::ValuesIn(WriteCases), NameByWhat());

// Compares bytes where the probes above compare values, because a changed key spelling or a lost
// byte order mark would not show when read back.
TEST(IniFileWrite, KeepsTheKeysSpellingAndTheByteOrderMarkAsTheProfileFunctionsDo) {
    TempDir dir;
    for (const std::string& path : {dir.file("ours.ini"), dir.file("theirs.ini")})
        WriteFile(path, "\xEF\xBB\xBF[s]\r\nKeY=old\r\n");
    IniFile ini = ReadSettingsFile(dir.file("ours.ini"));
    ini.writeString("S", "key", "new");
    WriteSettingsFile(dir.file("ours.ini"), ini);
    WritePrivateProfileStringA("S", "key", "new", dir.file("theirs.ini").c_str());
    // The files are read directly below, past the profile functions, so the system's copy has to
    // be flushed first.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, dir.file("theirs.ini").c_str());
    // The write named S and key, yet the file keeps [s] and KeY: only the value is replaced.
    EXPECT_EQ(ReadFile(dir.file("ours.ini")), "\xEF\xBB\xBF[s]\r\nKeY=new\r\n");
    EXPECT_EQ(ReadFile(dir.file("theirs.ini")), ReadFile(dir.file("ours.ini")));
}

} // namespace
