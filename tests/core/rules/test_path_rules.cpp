/*
 * Pins down how paths are cut and joined under Windows and POSIX rules, and how chunk names are
 * built on top of that. The path tests come first, since SplitChunkName, ChunkSeries and
 * JoinOutputPath take a PathRules value and give different names under each set. Both sets are
 * plain values, so the Windows rules are tested on any platform and only NativeSet depends on the
 * build. Most tests are tables of inputs and expected texts, and the series table runs as a
 * parameterised test with a name for each row.
 */
#include "CaseNames.h"
#include "rules/ChunkNames.h"
#include "rules/PathRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolvar;
using tolvar::test::NameByWhat;

namespace {

// One table row: the text passed in and the exact text expected back.
struct Case {
    std::string input;
    std::string expected;
};

// A Shift-JIS-like code page: lead bytes 0x81-0x9F and 0xE0-0xFC.
bool shiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Made without a lead-byte function, so each byte is judged by itself; the double-byte test builds
// its own rules.
const PathRules win = PathRules::windows();
const PathRules posix = PathRules::posix();

} // namespace

// The name starts after the last backslash or colon. In "C:/dir/x.zip" that is the colon, so the
// slashes stay in the name.
TEST(PathRulesWindows, FileNamePart) {
    const std::vector<Case> cases = {
        {"C:x.zip", "x.zip"},
        {"C:\\dir\\", ""},
        {"C:\\data\\bigfile.zip", "bigfile.zip"},
        {"bigfile.zip", "bigfile.zip"},
        {"\\\\server\\share", "share"},
        {"dir/x.zip", "dir/x.zip"}, // the forward slash is an ordinary character
        {"C:/dir/x.zip", "/dir/x.zip"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Puts the input into any failure message, since all rows share the same check line.
        SCOPED_TRACE(c.input);
        EXPECT_EQ(win.fileName(c.input), c.expected);
    }
}

// The folder part keeps its closing delimiter, so folder part and file name together give the path
// again: "C:" and "x.zip" make "C:x.zip".
TEST(PathRulesWindows, FolderPart) {
    EXPECT_EQ(win.folderPart("C:\\data\\bigfile.zip"), "C:\\data\\");
    EXPECT_EQ(win.folderPart("C:x.zip"), "C:");
    EXPECT_EQ(win.folderPart("x.zip"), "");
}

// The extension includes its dot, and the dot counts only after the last delimiter. In "a.b:c" the
// colon comes later than the dot, so there is none, while a closing dot alone gives ".".
TEST(PathRulesWindows, Extension) {
    const std::vector<Case> cases = {
        {"bigfile.zip.001", ".001"},
        {"C:\\old.dir\\file", ""},
        {"C:\\dir\\", ""},
        {"movie.avi", ".avi"},
        {"name.", "."},
        {"C:.x", ".x"},
        {"C:", ""},
        {"noext", ""},
        {"a.b:c", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(win.extension(c.input), c.expected);
    }
}

// Where there is no extension to replace, the new one is appended, even straight after a
// delimiter: "C:\dir\" becomes "C:\dir\.1".
TEST(PathRulesWindows, ChangeExtension) {
    EXPECT_EQ(win.changeExtension("movie.avi", ".001"), "movie.001");
    EXPECT_EQ(win.changeExtension("C:\\old.dir\\file", ".001"), "C:\\old.dir\\file.001");
    EXPECT_EQ(win.changeExtension("bigfile.zip.005", ".001"), "bigfile.zip.001");
    EXPECT_EQ(win.changeExtension("C:\\dir\\", ".1"), "C:\\dir\\.1");
}

// A backslash is added unless one is already at the end. A closing colon or forward slash does not
// count, and an empty folder gets one too, which turns "x.1" into "\x.1".
TEST(PathRulesWindows, CombinePathAndTrailingDelimiter) {
    EXPECT_EQ(win.combinePath("C:\\out", "x.1"), "C:\\out\\x.1");
    EXPECT_EQ(win.combinePath("C:\\out\\", "x.1"), "C:\\out\\x.1");
    EXPECT_EQ(win.combinePath("C:", "x.1"), "C:\\x.1");
    EXPECT_EQ(win.combinePath("", "x.1"), "\\x.1");
    EXPECT_EQ(win.combinePath("C:\\out\\\\", "x.1"), "C:\\out\\\\x.1"); // nothing is normalised
    EXPECT_EQ(win.withTrailingDelimiter("out/"), "out/\\");
    EXPECT_EQ(win.withTrailingDelimiter(""), "\\");
}

TEST(PathRulesWindows, DoubleByteTrailBytesAreNoDelimiters) {
    const PathRules dbcs = PathRules::windows(&shiftJisLead);
    const std::string kanji = "\x95\x5C"; // its trail byte is the backslash code
    // "C:\dir\" fills the offsets 0 to 6, so the lead byte is at 7 and the trail byte, with the
    // backslash code, at 8.
    const std::string path = "C:\\dir\\" + kanji;

    EXPECT_TRUE(dbcs.isDelimiterAt(path, 6));
    EXPECT_FALSE(dbcs.isDelimiterAt(path, 8));
    EXPECT_EQ(dbcs.fileName(path), kanji);
    // The path ends in a backslash code that belongs to a character, so a real delimiter must
    // still be added.
    EXPECT_EQ(dbcs.withTrailingDelimiter(path), path + "\\");
    EXPECT_EQ(dbcs.combinePath(path, "x.1"), path + "\\x.1");
    EXPECT_EQ(dbcs.extension(path + ".zip"), ".zip");

    // Without the code page the same byte is a plain backslash.
    EXPECT_TRUE(win.isDelimiterAt(path, 8));
    EXPECT_EQ(win.fileName(path), "");
    EXPECT_EQ(win.withTrailingDelimiter(path), path);

    // A colon byte in trail position is no drive colon either.
    EXPECT_EQ(dbcs.fileName("\x81:x"), "\x81:x");
    // A lead-range byte in trail position is a trail byte: the backslash after
    // the pair is a delimiter again.
    EXPECT_EQ(dbcs.fileName("\x81\x81\\x"), "x");
    // The first two bytes form a pair and the third takes the backslash as its trail byte, so no
    // delimiter is left. The byte just before the backslash is the same as in the case above; only
    // the pairing tells them apart.
    EXPECT_EQ(dbcs.fileName("\x81\x81\x81\\x"), "\x81\x81\x81\\x");
}

TEST(PathRulesPosix, BackslashAndColonAreOrdinary) {
    const std::vector<Case> names = {
        {"/data/bigfile.zip", "bigfile.zip"}, {"C:x.zip", "C:x.zip"},         {"/dir/", ""},
        {"dir\\x.zip", "dir\\x.zip"},         {"bigfile.zip", "bigfile.zip"},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(posix.fileName(c.input), c.expected);
    }
    EXPECT_EQ(posix.extension("/old.dir/file"), "");
    // With the backslash an ordinary character, the extension runs from the last dot to the end of
    // the text, backslash included.
    EXPECT_EQ(posix.extension("old.dir\\file"), ".dir\\file");
    EXPECT_EQ(posix.extension("a.b:c"), ".b:c");
    EXPECT_EQ(posix.changeExtension("/in/movie.avi", ".001"), "/in/movie.001");
    EXPECT_EQ(posix.folderPart("/data/bigfile.zip"), "/data/");
}

// Only a closing slash counts as a delimiter here, so "out\" still gets one and becomes
// "out\/x.1".
TEST(PathRulesPosix, CombinePath) {
    EXPECT_EQ(posix.combinePath("/out", "x.1"), "/out/x.1");
    EXPECT_EQ(posix.combinePath("/out/", "x.1"), "/out/x.1");
    EXPECT_EQ(posix.combinePath("", "x.1"), "/x.1");
    EXPECT_EQ(posix.combinePath("C:", "x.1"), "C:/x.1");
    EXPECT_EQ(posix.combinePath("out\\", "x.1"), "out\\/x.1");
}

TEST(PathRules, NativeSet) {
#ifdef _WIN32
    EXPECT_EQ(PathRules::native().style, PathRules::Style::Windows);
#else
    EXPECT_EQ(PathRules::native().style, PathRules::Style::Posix);
#endif
}

// Takes no PathRules and cuts at the last dot wherever it lies, unlike extension:
// "C:\old.dir\file" loses its whole end and becomes "C:\old". JoinOutputPath below shows the same
// effect.
TEST(StripExtension, ScansPastDelimiters) {
    const std::vector<Case> cases = {
        {"bigfile.zip.001", "bigfile.zip"},
        {"name.", "name"},
        {".000", ""},
        {"C:\\old.dir\\file", "C:\\old"},
        {"/old.dir/file", "/old"},
        {"C:\\data\\file", "C:\\data\\file"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StripExtension(c.input), c.expected);
    }
}

TEST(UpperAscii, OnlyLettersAToZ) {
    EXPECT_EQ(UpperAscii('a'), 'A');
    EXPECT_EQ(UpperAscii('z'), 'Z');
    EXPECT_EQ(UpperAscii('A'), 'A');
    EXPECT_EQ(UpperAscii(':'), ':');
    EXPECT_EQ(UpperAscii('\xE4'), '\xE4'); // no code page letters
}

// A plain name such as "backup" counts as a floppy because it begins with b; no colon is asked
// for.
TEST(FloppyTests, SplitLooksAtTheFirstCharacterOnly) {
    for (const char* yes : {"a:\\", "A:\\", "B:\\x", "b:\\backup", "backup", "archive"}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(IsSplitFloppy(yes));
    }
    for (const char* no : {"C:\\", "\\\\server\\share", "D:\\a", "", "/media/a"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(IsSplitFloppy(no));
    }
}

// The colon must be the second character, so "AB:" and a lone "a" do not count, while "b:" without
// a path does.
TEST(FloppyTests, JoinNeedsDriveAndColon) {
    for (const char* yes : {"a:\\x.001", "B:\\x.001", "b:"}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(IsJoinFloppy(yes));
    }
    for (const char* no : {"A\\x.001", "AB:", "C:\\x.001", "", "a", "\\\\server\\share"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(IsJoinFloppy(no));
    }
}

// Refuses an empty path and goes by the first letter alone, as the split test does: "backup.001"
// is refused although IsJoinFloppy asks for a colon.
TEST(FloppyTests, JoinAnalysisAllowed) {
    for (const char* yes : {"C:\\x.001", "\\\\server\\share\\x.001", "movie.avi.1", "/in/x.001"}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(JoinAnalyzeAllowed(yes));
    }
    for (const char* no : {"", "a:\\x.001", "B:\\x.001", "archive\\x.001", "backup.001"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(JoinAnalyzeAllowed(no));
    }
}

// The number is appended to the full file name, so "bigfile.zip" keeps its ".zip". The source's
// folder or drive is dropped by the rules in use: "D:x.zip" gives "x.zip" under Windows, while
// POSIX keeps "C:x.zip" whole.
TEST(ChunkNames, SplitNamesKeepTheSourceExtension) {
    EXPECT_EQ(SplitChunkName(win, "E:\\out", "C:\\data\\bigfile.zip", 1, true), "E:\\out\\bigfile.zip.001");
    EXPECT_EQ(SplitChunkName(win, "E:\\out\\", "C:\\data\\bigfile.zip", 2, false), "E:\\out\\bigfile.zip.2");
    EXPECT_EQ(SplitChunkName(win, "E:\\out", "bigfile.zip", 7, true), "E:\\out\\bigfile.zip.007");
    EXPECT_EQ(SplitChunkName(win, "E:\\out", "bigfile.zip", 7, false), "E:\\out\\bigfile.zip.7");
    EXPECT_EQ(SplitChunkName(win, "E:\\out", "bigfile.zip", 1000, true), "E:\\out\\bigfile.zip.1000");
    EXPECT_EQ(SplitChunkName(win, "E:\\out", "bigfile.zip", 1000, false), "E:\\out\\bigfile.zip.1000");
    EXPECT_EQ(SplitChunkName(win, "C:", "D:x.zip", 1, true), "C:\\x.zip.001");
    EXPECT_EQ(SplitChunkName(posix, "/out", "/data/bigfile.zip", 7, true), "/out/bigfile.zip.007");
    EXPECT_EQ(SplitChunkName(posix, "/out", "/data/C:x.zip", 65535, false), "/out/C:x.zip.65535");
}

// Padding sets a least width of three digits and never cuts, so from 1000 on both styles look
// alike.
TEST(ChunkNames, FormatChunkNumber) {
    EXPECT_EQ(FormatChunkNumber(0, true), "000");
    EXPECT_EQ(FormatChunkNumber(1, true), "001");
    EXPECT_EQ(FormatChunkNumber(999, true), "999");
    EXPECT_EQ(FormatChunkNumber(1000, true), "1000");
    EXPECT_EQ(FormatChunkNumber(1, false), "1");
    EXPECT_EQ(FormatChunkNumber(70000, false), "70000");
}

namespace {

// The series a picked chunk names under the Windows rules.
struct SeriesCase {
    // Read by NameByWhat to name the test, so the rows need texts that stay different once spaces
    // are dropped.
    const char* what;
    std::string first;
    bool padded;
    // The number that names[0] stands for; later entries follow one by one.
    std::int64_t firstNumber;
    std::vector<std::string> names; // the first names tried
};

// In these rows only ".000" and ".1" choose their own start or style. Everything else is padded
// from 1, so picking "bigfile.zip.2" leads to "bigfile.zip.001". An existing extension is replaced
// even when it is no number: "movie.avi" gives "movie.001".
const SeriesCase SeriesCases[] = {
    {"padded from zero", "movie.avi.000", true, 0, {"movie.avi.000", "movie.avi.001", "movie.avi.002"}},
    {"plain from one", "movie.avi.1", false, 1, {"movie.avi.1", "movie.avi.2"}},
    {"not a number", "movie.avi", true, 1, {"movie.001", "movie.002"}},
    {"a later padded chunk", "D:\\in\\bigfile.zip.005", true, 1, {"D:\\in\\bigfile.zip.001"}},
    {"a later plain chunk", "bigfile.zip.2", true, 1, {"bigfile.zip.001"}},
    {"the first padded chunk", "bigfile.zip.001", true, 1, {"bigfile.zip.001", "bigfile.zip.002"}},
    {"a dot in a folder name", "C:\\old.dir\\file", true, 1, {"C:\\old.dir\\file.001"}},
    {"no extension", "noext", true, 1, {"noext.001"}},
    {"two digits", "movie.avi.01", true, 1, {"movie.avi.001"}},
};

class SeriesChosenByTheFirstChunksExtension : public testing::TestWithParam<SeriesCase> {};

} // namespace

TEST_P(SeriesChosenByTheFirstChunksExtension, NamesTheSeries) {
    const SeriesCase& c = GetParam();
    const ChunkSeries series = ChunkSeries::of(win, c.first);
    EXPECT_EQ(series.padded, c.padded);
    EXPECT_EQ(series.firstNumber, c.firstNumber);
    // The index is added to firstNumber, so a series from zero is asked for 0, 1, 2 and one from
    // one for 1, 2.
    for (std::size_t i = 0; i < c.names.size(); ++i)
        EXPECT_EQ(series.nameOf(win, series.firstNumber + static_cast<std::int64_t>(i)), c.names[i]);
}

INSTANTIATE_TEST_SUITE_P(ChunkNames, SeriesChosenByTheFirstChunksExtension, testing::ValuesIn(SeriesCases),
                         NameByWhat());

TEST(ChunkNames, NumbersPast999GoOnInTheSeriesStyle) {
    EXPECT_EQ(ChunkSeries::of(win, "movie.avi.1").nameOf(win, 1000), "movie.avi.1000");
    EXPECT_EQ(ChunkSeries::of(win, "movie.avi.001").nameOf(win, 1000), "movie.avi.1000");
}

TEST(ChunkNames, SeriesUnderPosixRules) {
    // The last dot lies in a folder name: no extension, padded from 1.
    const ChunkSeries series = ChunkSeries::of(posix, "/in/old.dir/file");
    EXPECT_TRUE(series.padded);
    EXPECT_EQ(series.nameOf(posix, 1), "/in/old.dir/file.001");
    EXPECT_FALSE(ChunkSeries::of(posix, "/in/movie.avi.1").padded);
    // Under the Windows set "C:\x.1" has the extension ".1"; here too.
    EXPECT_EQ(ChunkSeries::of(posix, "C:\\x.1").nameOf(posix, 2), "C:\\x.2");
    // A backslash is no delimiter: the dot before it still starts the extension.
    EXPECT_EQ(ChunkSeries::of(posix, "a.1\\b").nameOf(posix, 1), "a.001");
}

// The extension is stripped from the whole path before the file name is taken. "C:\old.dir\file"
// first becomes "C:\old" and then "old"; the other order would give "file".
TEST(ChunkNames, JoinOutputPath) {
    EXPECT_EQ(JoinOutputPath(win, "E:\\out", "D:\\in\\bigfile.zip.001"), "E:\\out\\bigfile.zip");
    EXPECT_EQ(JoinOutputPath(win, "E:\\out", "movie.avi"), "E:\\out\\movie");
    EXPECT_EQ(JoinOutputPath(win, "E:\\out\\", "C:\\old.dir\\file"), "E:\\out\\old");
    EXPECT_EQ(JoinOutputPath(win, "", "x.1"), "\\x");
    EXPECT_EQ(JoinOutputPath(posix, "/out", "/in/bigfile.zip.001"), "/out/bigfile.zip");
    EXPECT_EQ(JoinOutputPath(posix, "/out", "/in/old.dir/file"), "/out/old");
}
