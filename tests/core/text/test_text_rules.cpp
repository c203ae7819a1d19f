/*
 * Checks the rules for showing and reading numbers, mostly by comparing literal inputs with
 * literal results. The two large tables feed parameterized suites in which a row becomes a test of
 * its own, named after its input. The thousands separator tests are left out on Windows; they
 * override environment variables through scoped objects, which have to be alive while the
 * separator is read.
 */
#include "CaseNames.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "text/TextRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#ifndef _WIN32
#include <clocale>
#include <locale.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <optional>
#include <string>
#include <vector>

using namespace tolvar;
using tolvar::test::ScopedEnv;
using tolvar::test::TempDir;
using tolvar::test::TextCaseName;

namespace {

struct KBCase {
    std::int64_t bytes;
    const char* expected;
};

// Half a KB decides the rounding: 511 / 1024 is just under 0.5 and gives 0, 512 / 1024 is exactly
// 0.5 and gives 1, and 1,000,000 / 1024 = 976.56 gives 977. The last row has to shift a 64-bit 5,
// since shifting a 32-bit int by 40 is undefined.
const KBCase KBCases[] = {
    {1413 * 1024, "1,413"},
    {512, "1"},
    {511, "0"},
    {0, "0"},
    {1000000, "977"},
    {10000000, "9,766"},
    {1536, "2"},
    {2560, "3"}, // 2.5 KB: away from zero, not to even
    {28800 * 1024, "28,800"},
    {std::int64_t{1024} * 1000000, "1,000,000"},
    {std::int64_t{5} << 40, "5,368,709,120"}, // 5 TiB, far beyond 32 bits
};

class FormatKBOf : public testing::TestWithParam<KBCase> {};

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores. A
// second row with the same byte count, or a negative count with its minus sign, would break that.
std::string KBCaseName(const testing::TestParamInfo<KBCase>& info) {
    return std::to_string(info.param.bytes) + "Bytes";
}

} // namespace

TEST_P(FormatKBOf, RoundsHalfAwayFromZeroWithSeparators) {
    EXPECT_EQ(FormatKB(GetParam().bytes, ","), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FormatKB, FormatKBOf, testing::ValuesIn(KBCases), KBCaseName);

TEST(FormatKB, OtherSeparators) {
    EXPECT_EQ(FormatKB(10000000, "."), "9.766");
    EXPECT_EQ(FormatKB(10000000, ""), "9766");
    // A separator may be several bytes long; these three are the UTF-8 form of one narrow no-break
    // space. The literal is cut after each one because a hex escape would swallow the digits that
    // follow it.
    EXPECT_EQ(FormatKB(std::int64_t{1024} * 1234567, "\xE2\x80\xAF"), "1\xE2\x80\xAF"
                                                                      "234\xE2\x80\xAF"
                                                                      "567");
}

TEST(FormatNumber, NegativeValuesAndTies) {
    // Ties go away from zero on the negative side too, so -2.5 gives -3 and not -2. A negative
    // value that rounds to zero loses its sign: -0.4 gives "0", not "-0".
    EXPECT_EQ(FormatNumber(-2.5, ","), "-3");
    EXPECT_EQ(FormatNumber(-0.4, ","), "0");
    EXPECT_EQ(FormatNumber(-1234.5, ","), "-1,235");
    EXPECT_EQ(FormatNumber(0.5, ","), "1");
    EXPECT_EQ(FormatNumber(0.49999, ","), "0");
    EXPECT_EQ(FormatNumber(65536.0, ","), "65,536");
    EXPECT_EQ(FormatNumber(999.0, ","), "999");
    EXPECT_EQ(FormatNumber(100000.0, ","), "100,000");
}

TEST(GroupDigits, Whole64BitRange) {
    EXPECT_EQ(GroupDigits(0, ","), "0");
    EXPECT_EQ(GroupDigits(1440, ","), "1,440");
    EXPECT_EQ(GroupDigits(-1440, ","), "-1,440");
    EXPECT_EQ(GroupDigits(123456, ","), "123,456");
    EXPECT_EQ(GroupDigits(INT64_MAX, ","), "9,223,372,036,854,775,807");
    // INT64_MIN has no positive counterpart in 64 bits, so dropping its sign by plain negation
    // would overflow.
    EXPECT_EQ(GroupDigits(INT64_MIN, ","), "-9,223,372,036,854,775,808");
}

namespace {

struct NumberText {
    const char* text;
    std::optional<std::int32_t> expected;
};

// Accepted are leading spaces, one optional sign, then decimal digits or hex digits after $, x or
// 0x. The range is checked with the sign applied: -$80000000 is INT32_MIN, while $80000000 is
// refused instead of wrapping to a negative number.
const NumberText NumberTexts[] = {
    {"12", 12},
    {" 12", 12},
    {"   1440", 1440},
    {"+5", 5},
    {"-5", -5},
    {"$1F", 31},
    {"$1f", 31},
    {"0x20", 32},
    {"0X20", 32},
    {"x20", 32},
    {"X20", 32},
    {"-$10", -16},
    {" -0x10", -16},
    {"007", 7},
    {"0", 0},
    {"-0", 0},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"$7FFFFFFF", 2147483647},
    {"-$80000000", INT32_MIN},
    {"00000000000000000000000000005", 5},
    {"12a", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$80000000", std::nullopt},
    {"$FFFFFFFF", std::nullopt},
    {"0x", std::nullopt},
    {"$", std::nullopt},
    {"x", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"- 5", std::nullopt},
    {"+-5", std::nullopt},
    {"1,440", std::nullopt},
    {"1.5", std::nullopt},
    {"\t12", std::nullopt}, // only spaces count as leading blanks
    {"$G", std::nullopt},
    {"0x0x1", std::nullopt},
    {"1e3", std::nullopt},
    {"abc", std::nullopt},
    {"yes", std::nullopt},
};

class ParseWholeNumberOf : public testing::TestWithParam<NumberText> {};

std::string NumberTextName(const testing::TestParamInfo<NumberText>& info) {
    return TextCaseName(info.param.text);
}

} // namespace

TEST_P(ParseWholeNumberOf, Syntax) {
    // The quotes make blanks visible in a failure message, so "12 " can be told from "12".
    EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(ParseWholeNumber, ParseWholeNumberOf, testing::ValuesIn(NumberTexts), NumberTextName);

TEST(ParseWholeNumber, TextWithANulIsNoNumber) {
    // The explicit length 2 keeps the NUL in the string; from the bare literal it would be "1", a
    // valid number.
    EXPECT_EQ(ParseWholeNumber(std::string("1\0", 2)), std::nullopt);
}

TEST(RemoveSeparators, EveryOccurrence) {
    EXPECT_EQ(RemoveSeparators("1,440", ","), "1440");
    EXPECT_EQ(RemoveSeparators("1,234,567", ","), "1234567");
    EXPECT_EQ(RemoveSeparators(",,1,,", ","), "1");
    EXPECT_EQ(RemoveSeparators("1.440", ","), "1.440");
    // An empty separator matches nothing, so the text has to come back unchanged.
    EXPECT_EQ(RemoveSeparators("1,440", ""), "1,440");
    EXPECT_EQ(RemoveSeparators("1\xE2\x80\xAF"
                               "440",
                               "\xE2\x80\xAF"),
              "1440");
    EXPECT_EQ(RemoveSeparators("", ","), "");
}

#ifndef _WIN32
namespace {

// glibc's newlocale does not free its copy of LOCPATH; with a leak checker
// running, allocations made while one of these lives are not reported.
class GlibcLeakPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    GlibcLeakPause() {
        // Disable and enable calls must stay paired, which the destructor ensures on early returns
        // as well.
        __lsan_disable();
    }
    ~GlibcLeakPause() {
        __lsan_enable();
    }
#else
    // Declaring the deleted copy constructor suppresses the implicit default constructor, so it
    // has to be asked for.
    GlibcLeakPause() = default;
#endif
    GlibcLeakPause(const GlibcLeakPause&) = delete;
    GlibcLeakPause& operator=(const GlibcLeakPause&) = delete;
};

// Opens the locale only to see whether the C library finds it; newlocale returns a null handle
// when it does not. The process locale stays as it was.
bool HasLocale(const char* name) {
    [[maybe_unused]] GlibcLeakPause pause;
    locale_t probe = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (probe)
        freelocale(probe);
    return probe != static_cast<locale_t>(0);
}

} // namespace

TEST(ThousandsSeparator, CLocaleGivesComma) {
    // LC_ALL outranks LC_NUMERIC and LANG, so the machine's own settings cannot influence the
    // result.
    ScopedEnv c("LC_ALL", "C");
    EXPECT_EQ(ThousandsSeparator(), ",");
}

TEST(ThousandsSeparator, UnknownLocaleGivesComma) {
    ScopedEnv unknown("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(ThousandsSeparator(), ",");
}

TEST(ThousandsSeparator, FollowsTheEnvironmentNotTheProcessLocale) {
    // Machines often carry no German locale; one is then compiled into a
    // temporary folder, where LOCPATH lets the C library find it.
    TempDir dir;
    // Declared outside the if so that LOCPATH still holds when the separator is read below, and
    // after dir so that it is destroyed before the folder object.
    std::optional<ScopedEnv> locPath;
    if (!HasLocale("de_DE.UTF-8")) {
        // An output name with a slash makes localedef write a folder at that path instead of
        // adding to the system's locale archive.
        const std::string command = "localedef -i de_DE -f UTF-8 '" + dir.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "no de_DE.UTF-8 locale, and none can be compiled here";
        locPath.emplace("LOCPATH", dir.path().c_str());
        // Confirms that the new locale is found through LOCPATH before the separator check depends
        // on it.
        ASSERT_TRUE(HasLocale("de_DE.UTF-8"));
    }
    ScopedEnv german("LC_ALL", "de_DE.UTF-8");
    [[maybe_unused]] GlibcLeakPause pause;
    EXPECT_EQ(ThousandsSeparator(), ".");
    EXPECT_EQ(std::string(setlocale(LC_NUMERIC, nullptr)), "C"); // the process stays in "C"
}
#endif

TEST(FormatWithText, FillsThePath) {
    EXPECT_EQ(FormatWithText("File \"%s\" doesn't exist.", "C:\\x.zip"), "File \"C:\\x.zip\" doesn't exist.");
    EXPECT_EQ(FormatWithText("Unable to write to %s", "/a/b.ini"), "Unable to write to /a/b.ini");
    EXPECT_EQ(FormatWithText("100%% of %s", "x"), "100% of x");
    EXPECT_EQ(FormatWithText("%s", "50%s%d"), "50%s%d"); // the text itself is not a pattern
    EXPECT_EQ(FormatWithText("no placeholder", "x"), "no placeholder");
}
