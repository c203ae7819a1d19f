/*
 * Splits files with SplitFile, joins the chunks again with JoinFiles and compares the result with
 * the source, byte for byte or by size. Each test works in its own TempDir, and a RecordingHost
 * takes the messages of each run. The join is given the path of the first chunk, so the tests also
 * depend on how the split names and numbers its chunks. Other cases join a series made by another
 * tool, pass the 2 GiB mark and check that holes in a sparse file survive.
 */
#include "TestSupport.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "formats/BatchScript.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

// Sizes around 1 KiB, 2 KiB and the 32 KiB chunk, and a few chunks' worth.
const std::size_t RoundTripSizes[] = {1, 1023, 1024, 1025, 2047, 2048, 2049, 32767, 32768, 32769, 65536, 65537, 300000};

// Each size split into chunks numbered with zeros (padded) and without.
class SplitThenJoin : public testing::TestWithParam<std::tuple<bool, std::size_t>> {};

// Gives each combination its own readable test name, such as Padded32768 or Plain1.
std::string SplitThenJoinName(const testing::TestParamInfo<std::tuple<bool, std::size_t>>& info) {
    return (std::get<0>(info.param) ? "Padded" : "Plain") + std::to_string(std::get<1>(info.param));
}

} // namespace

TEST_P(SplitThenJoin, GivesTheSourceBack) {
    const auto [padded, size] = GetParam();
    TempDir dir;
    const auto data = Pattern(size, static_cast<unsigned>(size));
    WriteFile(dir.file("src.dat"), data);
    RecordingHost splitHost;
    SplitFile(SplitOf(dir.file("src.dat"), dir.file("chunks"), {.padded = padded}), splitHost);
    RecordingHost joinHost;
    // The join finds the series from its first chunk, whose number is 001 in the padded style and
    // 1 in the plain one.
    const std::string first = dir.file(padded ? "chunks/src.dat.001" : "chunks/src.dat.1");
    const auto result = JoinFiles({first, dir.file("joined"), false}, joinHost);
    // Rounds up to whole 32 KiB chunks: 32768 gives 65535 / 32768 = 1, 32769 gives 2 and 300000
    // gives 10.
    const std::int64_t expectedChunks = static_cast<std::int64_t>((size + 32767) / 32768);
    if (expectedChunks == 1) {
        EXPECT_EQ(result.outcome, RunOutcome::Aborted); // one chunk is no series
        return;
    }
    EXPECT_EQ(result.chunks, expectedChunks);
    EXPECT_EQ(ReadFile(dir.file("joined/src.dat")), data);
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, SplitThenJoin, testing::Combine(testing::Bool(), testing::ValuesIn(RoundTripSizes)),
                         SplitThenJoinName);

TEST(RoundTrip, JoinsASeriesMadeByCoreutilsSplit) {
    if (!HasProgram("split"))
        GTEST_SKIP() << "coreutils split cannot be run here through a POSIX shell";
    TempDir dir;
    const auto data = Pattern(100000, 3);
    WriteFile(dir.file("f.bin"), data);
    // 100,000 bytes in pieces of 30,000 make f.bin.001 to f.bin.004, the last with 10,000 bytes.
    // Numbering has to start at 1, because split counts from 0 by default.
    const auto cmd = "cd '" + dir.path().string() + "' && split -b 30000 -d -a 3 --numeric-suffixes=1 f.bin f.bin.";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The join writes into this same folder, so with the source gone the f.bin compared below can
    // only be the joined one.
    fs::remove(dir.file("f.bin"));
    RecordingHost host;
    const auto result = JoinFiles({dir.file("f.bin.001"), dir.path().string(), false}, host);
    EXPECT_EQ(result.chunks, 4);
    EXPECT_EQ(ReadFile(dir.file("f.bin")), data);
}

TEST(RoundTrip, FilesBeyond2GiBKeepTheirSizes) {
    // A sparse source of 2 GiB + 5,000 bytes in 28,800 KB chunks: sizes and totals past 31 bits.
    TempDir dir;
    const std::string source = dir.file("huge.img");
    // The ull suffix makes the shift 64 bits wide; 2 << 30 does not fit a 32-bit int.
    const std::uint64_t size = (2ull << 30) + 5000;
    WriteFile(source, "head");
    fs::resize_file(source, size);
    RecordingHost host;
    auto result = SplitFile(SplitOf(source, dir.file("c"), {.chunkKB = 28800}), host);
    const std::uint64_t chunk = 28800ull * 1024;
    EXPECT_EQ(result.chunks, static_cast<std::int64_t>((size + chunk - 1) / chunk));
    EXPECT_EQ(result.totalBytes, static_cast<std::int64_t>(size));
    // 72 full chunks hold 2,123,366,400 bytes, which leaves 24,122,248 for chunk 73.
    EXPECT_EQ(fs::file_size(dir.file("c/huge.img.073")), size - 72 * chunk);
    fs::remove(source);
    RecordingHost joinHost;
    result = JoinFiles({dir.file("c/huge.img.001"), dir.path().string(), true}, joinHost);
    EXPECT_EQ(fs::file_size(source), size);
    EXPECT_EQ(result.totalBytes, static_cast<std::int64_t>(size));
    // The size is 2,097,156.88 KB, so the message shows it rounded up.
    EXPECT_NE(joinHost.messages.back().text.find("from 73 files in size 2,097,157 KB."), std::string::npos)
        << joinHost.messages.back().text;
}

TEST(RoundTrip, SparseSourcesKeepTheirBytesAndTheirHoles) {
    // Data islands at odd places between holes, one source ending in data and
    // one in a hole; 64 KB chunks, so chunks start and end inside holes and
    // inside data, and some chunks are nothing but a hole.
    const std::int64_t mib = 1 << 20;
    for (bool endsInHole : {false, true}) {
        SCOPED_TRACE(endsInHole ? "ends in a hole" : "ends in data");
        TempDir dir;
        const std::string source = dir.file("disk.img");
        const auto island = Pattern(5000, 7);
        // 3 MiB is exactly 48 chunks of 64 KB, and the 7 extra bytes make chunk 49.
        const std::int64_t size = 3 * mib + 7;
        {
            std::FILE* f = std::fopen(source.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            // The third island starts 2,500 bytes before the 2 MiB mark and is 5,000 bytes long,
            // so it lies across the border between chunks 32 and 33.
            for (std::int64_t at : {std::int64_t{0}, mib + 123, 2 * mib - 2500}) {
                std::fseek(f, static_cast<long>(at), SEEK_SET);
                std::fwrite(island.data(), 1, island.size(), f);
            }
            if (!endsInHole) {
                std::fseek(f, static_cast<long>(size - 7), SEEK_SET);
                std::fwrite("the end", 1, 7, f);
            }
            std::fclose(f);
            // Comes after fclose, so that the buffered bytes are in the file. It adds the closing
            // hole in one case and leaves the size as it is in the other.
            fs::resize_file(source, static_cast<std::uintmax_t>(size));
        }
        const auto data = ReadFile(source);
        RecordingHost splitHost;
        const auto split = SplitFile(SplitOf(source, dir.file("c"), {.chunkKB = 64}), splitHost);
        EXPECT_EQ(split.chunks, 49);
        EXPECT_EQ(fs::file_size(dir.file("c/disk.img.048")), static_cast<std::uintmax_t>(64 * 1024));
        EXPECT_EQ(fs::file_size(dir.file("c/disk.img.049")), 7u);
        RecordingHost joinHost;
        const auto join = JoinFiles({dir.file("c/disk.img.001"), dir.file("j"), false}, joinHost);
        EXPECT_EQ(join.totalBytes, size);
        EXPECT_EQ(ReadFile(dir.file("j/disk.img")), data);
        if (StoredBytes(source) >= 0 && StoredBytes(source) < size) { // the file system keeps holes
            // Chunk 40 covers the bytes from 2,555,904 up to 2,621,440, beyond the last island and
            // before the end data.
            EXPECT_EQ(StoredBytes(dir.file("c/disk.img.040")), 0) << "a chunk that is all hole stores nothing";
            // The data comes to about 15,000 bytes, so 1 MiB leaves ample room for whole disk
            // blocks, while a file with filled holes would take about 3 MiB.
            EXPECT_LT(StoredBytes(dir.file("j/disk.img")), mib) << "the joined file keeps the holes";
        }
    }
}
