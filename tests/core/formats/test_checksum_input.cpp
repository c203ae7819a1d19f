// Checksum files as input from outside: .crc files of file managers that
// may have been made for another file, byte-order marks, names in another
// case on Windows, files too large to be a checksum file, and names holding
// control characters.
#include "CaseNames.h"
#include "Error.h"
#include "TestSupport.h"
#include "copy/Digest.h"
#include "engine/Analysis.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "formats/ChecksumFile.h"

#include <gtest/gtest.h>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Decides the outcome expected from the cases that differ only in letter case: accepted on
// Windows, passed over or refused elsewhere.
constexpr bool NamesIgnoreCase = true;
#else
constexpr bool NamesIgnoreCase = false;
#endif

std::string Crc32Of(const std::string& data) {
    const auto crc = MakeCrc32();
    crc->update(data);
    return crc->finish();
}

// A .crc file beside a two-chunk series, and whether the join uses it.
struct CrcCase {
    const char* what;
    const char* series;  // the joined file's name
    const char* suffix1; // the first chunk's number ("001" or "1")
    const char* crcName;
    // Gets the joined data so that a record can hold its true size and CRC-32; a plain function
    // pointer, so the table's lambdas can capture nothing.
    std::string (*content)(const std::string& data);
    bool used;
    const char* note; // the census' line when it is passed over
};

std::string RecordFor(const char* name, const std::string& data) {
    return std::string("filename=") + name + "\r\nsize=" + std::to_string(data.size()) + "\r\ncrc32=" + Crc32Of(data) +
           "\r\n";
}

class CrcFileChoice : public testing::TestWithParam<CrcCase> {};

} // namespace

TEST_P(CrcFileChoice, IsUsedOnlyWhenItNamesTheJoinedFile) {
    const CrcCase& c = GetParam();
    TempDir dir;
    // The second number keeps the width of the first, "1" with "2" and "001" with "002".
    const std::string suffix2 = std::string(c.suffix1) == "1" ? "2" : "002";
    const std::string data = MakeSeries(dir.path(), c.series, {30000, 1000}, {c.suffix1, suffix2});
    WriteFile(dir.file(c.crcName), c.content(data));
    const std::string first = dir.file(std::string(c.series) + "." + c.suffix1);

    const JoinCensus census = CensusJoin(first);
    RecordingHost host;
    const RunResult result = JoinFiles({first, dir.file("out")}, host);
    // A file that is passed over does not stop the join: the data comes out whole either way, and
    // only the reported checksum kind differs.
    EXPECT_EQ(ReadFile(dir.file(std::string("out/") + c.series)), data);
    EXPECT_EQ(result.checksumKind, c.used ? "CRC-32" : "");
    EXPECT_EQ(census.checksumKind, c.used ? "CRC-32" : "");
    // A file passed over belongs in the notes; the problem text stays empty, as nothing is refused
    // in these cases.
    EXPECT_TRUE(census.checksumProblem.empty()) << census.checksumProblem;
    if (c.used) {
        EXPECT_TRUE(census.checksumNotes.empty());
    } else {
        ASSERT_EQ(census.checksumNotes.size(), 1u);
        EXPECT_EQ(census.checksumNotes[0], "\"" + dir.file(c.crcName) + "\" passed over: " + c.note + ".");
    }
}

// The case without a name drops the first 11 characters of the record, "filename=" (9) and its CR
// LF (2), so it begins with the size. A recorded photo.png suits a series called photo, which has
// no extension, but not one called photo.jpg.
INSTANTIATE_TEST_SUITE_P(
    Files, CrcFileChoice,
    testing::Values(
        CrcCase{"made for another file", "photo.jpg", "1", "photo.crc",
                [](const std::string&) { return std::string("filename=photo.png\nsize=5\ncrc32=0badc0de\n"); }, false,
                "it was made for \"photo.png\""},
        CrcCase{"notes and no crc file at all", "data.zip", "001", "data.crc",
                [](const std::string&) { return std::string("notes for the meeting\n"); }, false,
                "it gives no size and CRC-32 that can be read"},
        CrcCase{"a size and crc but no name", "bigfile", "001", "bigfile.crc",
                [](const std::string& data) { return RecordFor("", data).substr(11); }, false, "it names no file"},
        CrcCase{"a file manager's own, named after the split file", "photo", "001", "photo.crc",
                [](const std::string& data) { return RecordFor("photo.png", data); }, true, ""},
        CrcCase{"named after the joined file", "photo.png", "001", "photo.png.crc",
                [](const std::string& data) { return RecordFor("photo.png", data); }, true, ""},
        CrcCase{"with a byte-order mark", "bigfile", "001", "bigfile.crc",
                [](const std::string& data) { return "\xEF\xBB\xBF" + RecordFor("bigfile.iso", data); }, true, ""},
        CrcCase{"naming the file in another case", "photo", "001", "photo.crc",
                [](const std::string& data) { return RecordFor("PHOTO.PNG", data); }, NamesIgnoreCase,
                "it was made for \"PHOTO.PNG\""}),
    NameByWhat());

// --- NAME.sha256 ---------------------------------------------------------------

namespace {

struct ListedSeries {
    std::string data;
    std::string first;
    std::string checksumFile;
};

// big.bin split into three chunks with its checksum file, in `dir`/chunks.
ListedSeries SplitWithChecksums(const TempDir& dir) {
    // 2 * 32,768 + 500 is 66,036 bytes, so the chunks hold 32,768, 32,768 and 500 bytes.
    ListedSeries series{Pattern(2 * 32768 + 500, 9), dir.file("chunks/big.bin.001"), dir.file("chunks/big.bin.sha256")};
    WriteFile(dir.file("big.bin"), series.data);
    RecordingHost host;
    SplitFile(SplitOf(dir.file("big.bin"), dir.file("chunks"), {.checksum = true}), host);
    return series;
}

struct Sha256Case {
    const char* what;
    // Changes the checksum file after the split. The chunks stay as written, so an error can only
    // come from how that file is read.
    void (*change)(const ListedSeries&);
    // The error of the join and of verify, after the checksum file's path;
    // empty: both succeed and check every chunk.
    const char* error;
};

class Sha256FileInput : public testing::TestWithParam<Sha256Case> {};

// The search goes on behind the text just put in. From the start of it, "\n" replaced by "\r\n"
// would find its own line feed again and never end. `what` may not be empty.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

TEST_P(Sha256FileInput, IsReadAsTheFileSystemAndEditorsWriteIt) {
    const Sha256Case& c = GetParam();
    TempDir dir;
    const ListedSeries series = SplitWithChecksums(dir);
    c.change(series);
    RecordingHost host;
    const auto joinError = ErrorOf([&] { JoinFiles({series.first, dir.file("out")}, host); });
    // The join must leave the chunks in place, since verify reads all three of them afterwards.
    const auto verifyError = ErrorOf([&] { VerifySeries(series.first); });
    if (std::string(c.error).empty()) {
        EXPECT_EQ(joinError, std::nullopt);
        EXPECT_EQ(verifyError, std::nullopt);
        EXPECT_EQ(ReadFile(dir.file("out/big.bin")), series.data);
        EXPECT_EQ(VerifySeries(series.first).chunksChecked, 3);
        return;
    }
    // Join, verify and the census have to give the very same sentence for one broken file, and a
    // refused join leaves no output behind.
    const std::string expected = "The checksum file \"" + series.checksumFile + "\" cannot be used: " + c.error;
    EXPECT_EQ(joinError, expected);
    EXPECT_EQ(verifyError, expected);
    EXPECT_EQ(CensusJoin(series.first).checksumProblem, expected);
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "big.bin"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Sha256FileInput,
    testing::Values(
        Sha256Case{"byte-order mark",
                   [](const ListedSeries& s) { WriteFile(s.checksumFile, "\xEF\xBB\xBF" + ReadFile(s.checksumFile)); },
                   ""},
        Sha256Case{"byte-order mark and CR LF",
                   [](const ListedSeries& s) {
                       WriteFile(s.checksumFile, "\xEF\xBB\xBF" + Replaced(ReadFile(s.checksumFile), "\n", "\r\n"));
                   },
                   ""},
        Sha256Case{
            "names in another case",
            [](const ListedSeries& s) {
                // Every line changes, the one for the whole file included, while the chunks on
                // disk keep their spelling. Where case counts, the first line already fails, so
                // the error names chunk 1.
                WriteFile(s.checksumFile, Replaced(ReadFile(s.checksumFile), "big.bin", "BIG.Bin"));
            },
            NamesIgnoreCase ? "" : "it lists \"BIG.Bin.001\" where chunk \"big.bin.001\" of this series should come."},
        Sha256Case{"a NUL in a name",
                   [](const ListedSeries& s) {
                       // The length 11 is given because the string would otherwise end at the NUL,
                       // after "big". In the message the byte appears as the octal escape \000.
                       WriteFile(s.checksumFile,
                                 Replaced(ReadFile(s.checksumFile), "big.bin.002", std::string("big\0bin.002", 11)));
                   },
                   "it lists \"big\\000bin.002\" where chunk \"big.bin.002\" of this series should come."},
        Sha256Case{"larger than any series needs",
                   [](const ListedSeries& s) { fs::resize_file(fs::u8path(s.checksumFile), MaxChecksumFileBytes + 1); },
                   "it is larger than the 138,739,715 bytes that the checksums of 65,535 chunks can take."}),
    NameByWhat());

// A NAME.sha256 names this series, so one that cannot be read is refused,
// never passed over as a .crc file of another file is.
TEST(Sha256FileInput, OneThatCannotBeReadStillRefuses) {
    TempDir dir;
    const ListedSeries series = SplitWithChecksums(dir);
    // The good file makes way first, so that the one that cannot be opened gets its name.
    fs::remove(fs::u8path(series.checksumFile));
    MakeUnopenable(series.checksumFile);
    RecordingHost host;
    // An error of any text will do; what matters is that the join does not go on without the
    // checksums.
    EXPECT_NE(ErrorOf([&] { JoinFiles({series.first, dir.file("out")}, host); }), std::nullopt);
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "big.bin"));
}

// The joined file takes the first chunk's name as the folder spells it.
TEST(Sha256FileInput, TheJoinedFileIsNamedAsTheChunksAreOnDisk) {
    if (!NamesIgnoreCase)
        GTEST_SKIP() << "names here have one spelling";
    TempDir dir;
    const std::string data = MakeSeries(dir.path(), "Data.bin", {40000, 2000});
    RecordingHost host;
    // The request spells the chunk in capitals, and its two false values turn off deleting and
    // verifying, so no checksum file plays a part in the name.
    const RunResult result = JoinFiles({dir.file("DATA.BIN.001"), dir.file("out"), false, false}, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    // A listing shows the spelling that was stored; asking whether the file exists would succeed
    // with either case here.
    EXPECT_EQ(ListFolder(dir.path() / "out"), std::vector<std::string>{"Data.bin"});
    EXPECT_EQ(ReadFile(dir.file("out/Data.bin")), data);
}
