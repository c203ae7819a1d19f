/*
 * Checks what AnalyzeSplit and CensusJoin report about a split or a join: sizes, chunk counts and
 * the texts made from them. Each test that needs files builds them in its own TempDir and compares
 * both the raw numbers and the formatted strings. The join tests pass fixed POSIX path rules,
 * except where one asks for the running system's view of a gap.
 */
#include "CaseNames.h"
#include "Error.h"
#include "TestSupport.h"
#include "engine/Analysis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

using namespace tolvar;
using namespace tolvar::test;

namespace {

// 1,446,912 bytes, a whole number of KB, so its text is exactly "1,413 KB".
constexpr std::int64_t Preset1440 = 1413 * 1024;
const PathRules posix = PathRules::posix();

// Gives the text of the error, or nothing when the analysis succeeds, so a comparison with an
// expected text then fails.
std::optional<std::string> SplitErrorText(const std::string& path, std::int64_t chunkBytes) {
    return ErrorOf([&] { AnalyzeSplit(path, chunkBytes); });
}

} // namespace

namespace {

// The split analysis dialog's rows for a file and a chunk size.
struct SplitRows {
    const char* what;
    std::size_t size;
    std::int64_t chunk;
    // The size rounded to the nearest KB: 1,000,000 / 1024 is 976.6 and shows as 977.
    const char* fileSize;
    const char* chunkSize;
    // Comes from the exact byte counts, rounded up, not from the rounded texts: 32,769 bytes show
    // as 32 KB, the same as the chunk, yet need 2 files. Ten million bytes over 1,446,912 is 6.9,
    // so 7 files.
    const char* count;
};

const SplitRows SplitRowsCases[] = {
    {"a megabyte in the 1.44 preset", 1000000, Preset1440, "977 KB", "1,413 KB", "1 file(s)"},
    {"ten megabytes in the 1.44 preset", 10000000, Preset1440, "9,766 KB", "1,413 KB", "7 file(s)"},
    {"exactly one chunk", 32768, 32768, "32 KB", "32 KB", "1 file(s)"},
    {"one byte past a chunk", 32769, 32768, "32 KB", "32 KB", "2 file(s)"},
    {"half a KB rounds up", 512, 32768, "1 KB", "32 KB", "1 file(s)"},
    {"under half a KB rounds down", 511, 32768, "0 KB", "32 KB", "1 file(s)"},
    {"one byte in the largest chunk", 1, 28800 * 1024, "0 KB", "28,800 KB", "1 file(s)"},
};

class TheDialogsThreeValues : public testing::TestWithParam<SplitRows> {};

} // namespace

TEST_P(TheDialogsThreeValues, ForAFileAndAChunkSize) {
    const SplitRows& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(std::to_string(c.size) + ".bin");
    // Only the length matters to the analysis, so plain filler will do.
    WriteFile(path, std::string(c.size, 'x'));
    const SplitAnalysis a = AnalyzeSplit(path, c.chunk);
    EXPECT_EQ(a.fileSize, static_cast<std::int64_t>(c.size));
    EXPECT_EQ(a.fileSizeText(","), c.fileSize);
    EXPECT_EQ(a.chunkSizeText(","), c.chunkSize);
    EXPECT_EQ(a.chunkCountText(","), c.count);
}

INSTANTIATE_TEST_SUITE_P(AnalyzeSplit, TheDialogsThreeValues, testing::ValuesIn(SplitRowsCases), NameByWhat());

TEST(AnalyzeSplit, EmptyOrMissingFileCannotBeOpened) {
    TempDir dir;
    // A file that exists but has no bytes gets the same error as a missing one.
    WriteFile(dir.file("empty.zip"), "");
    EXPECT_EQ(SplitErrorText(dir.file("empty.zip"), Preset1440), "Unable to open \"" + dir.file("empty.zip") + "\".");
    EXPECT_EQ(SplitErrorText(dir.file("missing.zip"), Preset1440),
              "Unable to open \"" + dir.file("missing.zip") + "\".");
    EXPECT_EQ(SplitErrorText("", Preset1440), "Unable to open \"\".");
}

TEST(AnalyzeSplit, ChunkSizeMustBePositive) {
    TempDir dir;
    // The file is there and not empty, so only the chunk size can cause the error.
    WriteFile(dir.file("a"), "abc");
    EXPECT_EQ(SplitErrorText(dir.file("a"), 0), "Invalid chunk size (\"0\").");
}

TEST(AnalyzeSplit, LargeFilesShowTheirTrueSizeAndCount) {
    // 3 GiB in 32 KB chunks: past 2 GiB and past the 65,535 chunks a split
    // may make; the analysis shows both as they are. The file is sparse.
    TempDir dir;
    const std::string path = dir.file("big.bin");
    // resize_file needs an existing file, so an empty one is made first.
    WriteFile(path, "");
    std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
    const SplitAnalysis a = AnalyzeSplit(path, 32 * 1024);
    EXPECT_EQ(a.fileSize, std::int64_t{3} << 30);
    // 3,221,225,472 bytes / 32,768 is exactly 98,304, with no partial chunk at the end.
    EXPECT_EQ(a.chunkCount, 98304);
    EXPECT_EQ(a.fileSizeText(","), "3,145,728 KB");
    EXPECT_EQ(a.chunkCountText(","), "98,304 file(s)");
    // The caller's separator is used as given, so the same count can be shown in another locale's
    // style.
    EXPECT_EQ(a.chunkCountText("."), "98.304 file(s)");
}

TEST(CensusJoin, StopsAtTheFirstGap) {
    TempDir dir;
    WriteFile(dir.file("big.zip.001"), std::string(1000, 'a'));
    WriteFile(dir.file("big.zip.002"), std::string(2000, 'b'));
    WriteFile(dir.file("big.zip.004"), std::string(4000, 'd'));
    const JoinCensus c = CensusJoin(dir.file("big.zip.001"), posix);
    EXPECT_EQ(c.chunkCount, 2);
    // 1000 + 2000 bytes; the 4000 of chunk 004 stay out. 3000 / 1024 is 2.9, hence "3 KB" below.
    EXPECT_EQ(c.totalBytes, 3000);
    EXPECT_EQ(c.chunkCountText(), "2 files");
    EXPECT_EQ(c.fileSizeText(","), "3 KB");
    // a chunk of the series after the gap, in the folder as this system reads it: a join refuses it
    const JoinCensus gap = CensusJoin(dir.file("big.zip.001"));
    // The census names both the first missing chunk and the one found beyond it.
    EXPECT_EQ(gap.missingChunk, dir.file("big.zip.003"));
    EXPECT_EQ(gap.chunkAfterGap, dir.file("big.zip.004"));
}

TEST(CensusJoin, AnyPaddedMemberCountsFromTheFirst) {
    TempDir dir;
    // The name has a fixed "00" before the number, so this loop can only make three-digit names up
    // to 9.
    for (int i = 1; i <= 5; ++i)
        WriteFile(dir.file("big.zip.00" + std::to_string(i)), std::string(1024, 'x'));
    // Counting onward from the picked chunk 005 would give 1; the expected 5 shows that the census
    // went back to 001.
    const JoinCensus c = CensusJoin(dir.file("big.zip.005"), posix);
    EXPECT_EQ(c.chunkCount, 5);
    EXPECT_EQ(c.fileSizeText(","), "5 KB");
    // Even a member that does not exist names the series.
    EXPECT_EQ(CensusJoin(dir.file("big.zip.zip"), posix).chunkCount, 5);
}

TEST(CensusJoin, StylesAndStartNumbers) {
    TempDir dir;
    WriteFile(dir.file("m.avi.000"), "0");
    WriteFile(dir.file("m.avi.001"), "1");
    WriteFile(dir.file("m.avi.002"), "2");
    WriteFile(dir.file("p.avi.1"), "1");
    // The lengths 1, 2 and 3 differ, so the total of 6 bytes shows which chunks were counted.
    WriteFile(dir.file("p.avi.2"), "22");
    WriteFile(dir.file("p.avi.3"), "333");
    WriteFile(dir.file("p.avi.004"), "padded, not part of the plain series");
    WriteFile(dir.file("m.001"), "x");

    EXPECT_EQ(CensusJoin(dir.file("m.avi.000"), posix).chunkCount, 3);
    // Starting at 000 finds three chunks, starting at 001 only 001 and 002: the census does not
    // step back to 000.
    EXPECT_EQ(CensusJoin(dir.file("m.avi.001"), posix).chunkCount, 2); // from 001 on
    const JoinCensus plain = CensusJoin(dir.file("p.avi.1"), posix);
    EXPECT_EQ(plain.chunkCount, 3);
    EXPECT_EQ(plain.totalBytes, 6);
    EXPECT_EQ(CensusJoin(dir.file("p.avi.2"), posix).chunkCount, 0); // plain only from ".1"
    // The number replaces the extension here. Had it been appended, m.avi.001 and m.avi.002 would
    // have made the count 2.
    EXPECT_EQ(CensusJoin(dir.file("m.avi"), posix).chunkCount, 1);   // m.001
}

TEST(CensusJoin, NoSeriesIsZeroFilesOfZeroKB) {
    TempDir dir;
    // Nothing is in the folder: an absent series gives zeros, not an error as AnalyzeSplit gives
    // for a missing file.
    const JoinCensus c = CensusJoin(dir.file("nothing.001"), posix);
    EXPECT_EQ(c.chunkCountText(), "0 files");
    EXPECT_EQ(c.fileSizeText(","), "0 KB");
    EXPECT_EQ(CensusJoin("", posix).chunkCount, 0);
}

TEST(CensusJoin, AFolderEndsTheSeriesAndEmptyChunksCount) {
    TempDir dir;
    WriteFile(dir.file("x.001"), "");
    WriteFile(dir.file("x.002"), "ab");
    // The folder takes the name of chunk 003, so x.004 is not reached although it is a proper
    // file.
    std::filesystem::create_directory(dir.path() / "x.003");
    WriteFile(dir.file("x.004"), "cd");
    const JoinCensus c = CensusJoin(dir.file("x.001"), posix);
    EXPECT_EQ(c.chunkCount, 2);
    // The empty x.001 is counted but adds 0 bytes, and x.002 adds 2.
    EXPECT_EQ(c.totalBytes, 2);
}

TEST(CensusJoin, AChunkThatCannotBeSizedIsCountedAndAddsNothing) {
    TempDir dir;
    WriteFile(dir.file("x.001"), std::string(2048, 'a'));
    const UnopenableFile unopenable(dir.file("x.002"));
    WriteFile(dir.file("x.003"), std::string(1024, 'c'));
    const JoinCensus c = CensusJoin(dir.file("x.001"), posix);
    EXPECT_EQ(c.chunkCount, 3);
    // 2048 + 0 + 1024 bytes: chunk 002 adds nothing but does not end the series, so 003 is still
    // reached.
    EXPECT_EQ(c.totalBytes, 3072);
    EXPECT_EQ(c.fileSizeText(","), "3 KB");
}

TEST(CensusJoin, CountTextHasNoSeparator) {
    // Filled in by hand, because the texts depend only on these two fields and no files are
    // needed.
    JoinCensus c;
    c.chunkCount = 65536;
    c.totalBytes = std::int64_t{5} << 30;
    // Unlike the split's count text, this one takes no separator and prints the digits ungrouped.
    EXPECT_EQ(c.chunkCountText(), "65536 files");
    // 5 GiB is past what 32 bits hold; divided by 1024 it is 5,242,880 KB.
    EXPECT_EQ(c.fileSizeText(","), "5,242,880 KB");
}
