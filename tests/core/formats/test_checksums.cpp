// A series that proves itself: the split's checksum file, the join's checks
// against it (and against a commander-style .crc file), and verify.
#include "CaseNames.h"
#include "Error.h"
#include "TestSupport.h"
#include "copy/Digest.h"
#include "copy/ParallelDigests.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "files/SystemText.h"
#include "formats/ChecksumFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

// The reference for the expected values: one digest, fed in a single call. The tests of holes, of
// the parallel digests and of the split's file all compare with it.
std::string Sha256Of(const std::string& bytes) {
    const auto digest = MakeSha256();
    digest->update(bytes);
    return digest->finish();
}

// A 5-chunk series of 32 KiB chunks (the last 10,000 bytes) with its
// checksum file, made by the split itself in `dir`/chunks.
struct CheckedSeries {
    std::string source;
    fs::path folder;
    std::string first() const { return (folder / "big.bin.001").string(); }
    // Holds for k from 1 to 9, as the two zeros are fixed.
    std::string chunk(int k) const { return (folder / ("big.bin.00" + std::to_string(k))).string(); }
    std::string checksumFile() const { return (folder / "big.bin.sha256").string(); }
};

CheckedSeries MakeCheckedSeries(const TempDir& dir) {
    // 4 * 32,768 + 10,000 is 141,072 bytes. The source is kept in memory too, so tests can compare
    // the joined file with it and work out what a chunk should hold.
    CheckedSeries series{Pattern(4 * 32768 + 10000, 5), dir.path() / "chunks"};
    WriteFile(dir.file("big.bin"), series.source);
    RecordingHost host;
    SplitFile(SplitOf(dir.file("big.bin"), series.folder.string(), {.checksum = true}), host);
    return series;
}

// Empty when the join succeeds. The caller brings the host, because some tests look at its
// messages and statuses after a failure.
std::optional<std::string> JoinError(const JoinRequest& request, RecordingHost& host) {
    return ErrorOf([&] { JoinFiles(request, host); });
}

} // namespace

// --- The checksum file's lines ----------------------------------------------

namespace {

struct LineCase {
    const char* what;
    std::string name;
    std::string written; // after the 64 hex digits and two blanks, or with the leading backslash
    // True puts one backslash before the digits, the sign that the name's own backslashes have to
    // be decoded.
    bool escaped;
};

class ChecksumLineFormat : public testing::TestWithParam<LineCase> {};

} // namespace

TEST_P(ChecksumLineFormat, IsWrittenAsSha256sumWritesItAndReadBack) {
    const LineCase& c = GetParam();
    const std::string hex(64, 'a');
    const std::string line = FormatChecksumLine({hex, c.name});
    EXPECT_EQ(line, (c.escaped ? "\\" : "") + hex + "  " + c.written + "\n");
    EXPECT_EQ(ParseChecksumLine(line.substr(0, line.size() - 1)), (ChecksumLine{hex, c.name}));
}

// A name must stay on one line, so a line feed in it is written as a backslash and an n, and a
// backslash as two. The name a\b.zip gives a line that starts with a backslash and ends in
// a\\b.zip.
INSTANTIATE_TEST_SUITE_P(Names, ChecksumLineFormat,
                         testing::Values(LineCase{"plain", "big.zip.001", "big.zip.001", false},
                                         LineCase{"blank and percent", "100% sure .zip", "100% sure .zip", false},
                                         LineCase{"backslash", "a\\b.zip", "a\\\\b.zip", true},
                                         LineCase{"line feed", "two\nlines", "two\\nlines", true},
                                         LineCase{"carriage return", "cr\rhere", "cr\\rhere", true}),
                         NameByWhat());

TEST(ChecksumLineParse, TakesWhatSha256sumTakesAndNothingElse) {
    const std::string hex(64, 'c');
    // A star in place of the second blank is sha256sum's mark for binary mode and is not part of
    // the name.
    EXPECT_EQ(ParseChecksumLine(hex + " *binary.bin"), (ChecksumLine{hex, "binary.bin"}));
    // Capital digits are accepted but come back in lower case, so checksums can be compared as
    // plain text.
    EXPECT_EQ(ParseChecksumLine(std::string(64, 'C') + "  upper"), (ChecksumLine{hex, "upper"}));
    // In turn: 63 digits, one blank where two are needed, no name, a digit that is not
    // hexadecimal, a backslash followed by a letter that is no known escape, and an empty line.
    for (const std::string& bad : {hex.substr(1) + "  short", hex + " one blank", hex + "  ",
                                   "g" + hex.substr(1) + "  x", "\\" + hex + "  bad\\escape", std::string("")})
        EXPECT_EQ(ParseChecksumLine(bad), std::nullopt) << bad;
}

// --- The digests -------------------------------------------------------------

TEST(Digests, KnownValuesAndHoles) {
    // The expected texts are the well-known results for these inputs, so the digests are measured
    // against something other than themselves.
    const auto sha = MakeSha256();
    sha->update(std::string("abc"));
    EXPECT_EQ(sha->finish(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    sha->update(std::string()); // starts afresh after finish()
    EXPECT_EQ(sha->finish(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const auto crc = MakeCrc32();
    crc->update(std::string("123456789"));
    EXPECT_EQ(crc->finish(), "cbf43926");
    // Feeding zeros by count must equal hashing that many zero bytes, as a hole in a file reads as
    // zeros.
    sha->updateZeros(100000);
    EXPECT_EQ(sha->finish(), Sha256Of(std::string(100000, '\0')));
}

TEST(Digests, ParallelDigestsMatchTheSerialOnes) {
    std::vector<std::unique_ptr<Digest>> digests;
    digests.push_back(MakeSha256());
    digests.push_back(MakeCrc32());
    ParallelDigests parallel(std::move(digests));
    // Enough data to fill all the slots three times over, so that slots have to be reused, plus an
    // odd rest.
    const std::string data = Pattern(3 * ParallelDigests::SlotBytes * ParallelDigests::SlotCount + 12345);
    std::size_t at = 0;
    // The sizes run 1, 4, 13, 40, 121 and so on; min() cuts the last piece to what is left.
    for (std::size_t piece = 1; at < data.size(); piece = piece * 3 + 1) { // pieces of every size
        const std::size_t n = std::min(piece, data.size() - at);
        parallel.add(reinterpret_cast<const unsigned char*>(data.data() + at), n);
        at += n;
    }
    parallel.addZeros(5000);
    const std::string all = data + std::string(5000, '\0');
    // The index follows the order in which the digests were added: 0 is SHA-256, 1 is CRC-32.
    EXPECT_EQ(parallel.finish(0), Sha256Of(all));
    const auto crc = MakeCrc32();
    crc->update(all);
    EXPECT_EQ(parallel.finish(1), crc->finish());
    EXPECT_EQ(parallel.finish(0), Sha256Of("")) << "finish() starts a digest afresh";
}

// --- The split writes it ------------------------------------------------------

TEST(SplitChecksum, ListsEveryChunkThenTheWholeFile) {
    TempDir dir;
    const CheckedSeries series = MakeCheckedSeries(dir);
    std::string expected;
    // Chunk lines are worked out from the files on disk and the last from the source in memory.
    // The order is fixed: chunks by number, then the whole file.
    for (int k = 1; k <= 5; ++k)
        expected += Sha256Of(ReadFile(series.chunk(k))) + "  big.bin.00" + std::to_string(k) + "\n";
    expected += Sha256Of(series.source) + "  big.bin\n";
    EXPECT_EQ(ReadFile(series.checksumFile()), expected);
}

namespace {

struct OddName {
    const char* what;
    const char* name;
};

const OddName OddNames[] = {
    {"plain", "plain.bin"},           {"blank", "with blank.bin"},       {"percent", "100%.bin"},
    {"backslash", "back\\slash.bin"}, {"line break", "line\nbreak.bin"},
};

class Sha256sumAcceptsTheSplitsFile : public testing::TestWithParam<OddName> {};

} // namespace

TEST_P(Sha256sumAcceptsTheSplitsFile, ForOddNames) {
    if (!HasProgram("sha256sum"))
        GTEST_SKIP() << "sha256sum cannot be run here through a POSIX shell";
    const char* name = GetParam().name;
    TempDir dir;
    WriteFile(dir.file(name), Pattern(70000, 9));
    RecordingHost host;
    SplitFile(SplitOf(dir.file(name), dir.file("out"), {.checksum = true}), host);
    // The odd names stay out of the command: the shell finds the checksum file through the
    // pattern, and sha256sum reads the names from it.
    const std::string check = "cd '" + dir.file("out") + "' && sha256sum --quiet -c ";
    // The list also names the whole file, which is not in the folder yet, so missing files are
    // ignored at first. After the copy, every line has to pass without that option.
    EXPECT_EQ(std::system((check + "--ignore-missing *.sha256").c_str()), 0) << "the chunks";
    fs::copy_file(dir.file(name), dir.path() / "out" / name);
    EXPECT_EQ(std::system((check + "*.sha256").c_str()), 0) << "everything, after a join into that folder";
}

INSTANTIATE_TEST_SUITE_P(SplitChecksum, Sha256sumAcceptsTheSplitsFile, testing::ValuesIn(OddNames), NameByWhat());

TEST(SplitChecksum, CancelledOrFailedSplitLeavesNoneButAnOlderOneAsItWas) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(100000));
    fs::create_directory(dir.file("out"));
    WriteFile(dir.file("out/big.bin.sha256"), "an older one\n");
    auto request = SplitOf(dir.file("big.bin"), dir.file("out"), {.checksum = true});
    RecordingHost cancelling;
    // Cancelling from the event callback stops the split while it is at work. It is reported as an
    // outcome, whereas the failure further down is thrown.
    cancelling.onProcessEvents = AtCall(40, [&] { cancelling.cancel = true; });
    EXPECT_EQ(SplitFile(request, cancelling).outcome, RunOutcome::Cancelled);
    EXPECT_EQ(ListFolder(dir.file("out")), std::vector<std::string>{"big.bin.sha256"});
    EXPECT_EQ(ReadFile(dir.file("out/big.bin.sha256")), "an older one\n");

    fs::create_directory(dir.file("out/big.bin.bat")); // the script's name is taken by a folder
    // Set only now, because the folder standing at the script's name is what makes this run fail.
    request.createBatch = true;
    RecordingHost failing;
    EXPECT_THROW(SplitFile(request, failing), Error);
    EXPECT_EQ(ListFolder(dir.file("out")), (std::vector<std::string>{"big.bin.bat", "big.bin.sha256"}));
    EXPECT_EQ(ReadFile(dir.file("out/big.bin.sha256")), "an older one\n");
}

// --- The join checks against it -----------------------------------------------

namespace {

struct JoinCheckCase {
    const char* what;
    std::function<void(const CheckedSeries&)> damage;
    std::function<std::string(const CheckedSeries&)> error; // empty: the join succeeds
};

class JoinChecks : public testing::TestWithParam<JoinCheckCase> {};

} // namespace

// Whatever is wrong, the output path keeps its older file and no chunk is
// deleted, although delete is on.
TEST_P(JoinChecks, NameTheBadChunkAndChangeNothing) {
    const JoinCheckCase& c = GetParam();
    TempDir dir;
    const CheckedSeries series = MakeCheckedSeries(dir);
    c.damage(series);
    fs::create_directory(dir.file("out"));
    WriteFile(dir.file("out/big.bin"), "an older file");
    // Listed after the damage, since some cases remove or add a chunk themselves; only what the
    // join does is to be compared.
    const auto chunksBefore = ListFolder(series.folder);
    RecordingHost host;
    const auto error = JoinError({series.first(), dir.file("out"), true}, host);
    const std::string expected = c.error ? c.error(series) : std::string();
    if (expected.empty()) {
        EXPECT_EQ(error, std::nullopt);
        EXPECT_EQ(ReadFile(dir.file("out/big.bin")), series.source);
        return;
    }
    EXPECT_EQ(error, expected);
    EXPECT_EQ(ReadFile(dir.file("out/big.bin")), "an older file");
    // The older file stands alone: no temporary or half-written output is left beside it.
    EXPECT_EQ(ListFolder(dir.file("out")), std::vector<std::string>{"big.bin"});
    EXPECT_EQ(ListFolder(series.folder), chunksBefore);
    EXPECT_TRUE(host.messages.empty()) << "the error box comes from whoever shows errors";
    ASSERT_FALSE(host.statuses.empty());
    EXPECT_EQ(host.statuses.back(), "Aborted");
}

INSTANTIATE_TEST_SUITE_P(
    Damage, JoinChecks,
    testing::Values(
        JoinCheckCase{"byte changed in chunk 3",
                      [](const CheckedSeries& s) {
                          // Opening for reading and writing keeps the content; for writing alone
                          // the file would be emptied.
                          std::fstream f(s.chunk(3), std::ios::in | std::ios::out | std::ios::binary);
                          f.seekp(100);
                          // Byte 100 of chunk 3 is byte 2 * 32,768 + 100 = 65,636 of the source.
                          // XOR with a value other than zero always changes it, and the size stays
                          // the same, so only the checksum can show the damage.
                          f.put('\x7f' ^ s.source[2 * 32768 + 100]);
                      },
                      [](const CheckedSeries& s) {
                          return "Chunk file \"" + s.chunk(3) + "\" does not match its checksum in \"" +
                                 s.checksumFile() + "\".";
                      }},
        JoinCheckCase{"chunk 3 cut short", [](const CheckedSeries& s) { fs::resize_file(s.chunk(3), 1000); },
                      [](const CheckedSeries& s) {
                          return "Chunk file \"" + s.chunk(3) + "\" does not match its checksum in \"" +
                                 s.checksumFile() + "\".";
                      }},
        JoinCheckCase{"listed chunk 4 missing", [](const CheckedSeries& s) { fs::remove(s.chunk(4)); },
                      [](const CheckedSeries& s) {
                          return "Chunk file \"" + s.chunk(4) + "\" listed in \"" + s.checksumFile() + "\" is missing.";
                      }},
        JoinCheckCase{"broken line",
                      [](const CheckedSeries& s) {
                          auto text = ReadFile(s.checksumFile());
                          text.insert(text.find('\n') + 1, "not a checksum\n");
                          WriteFile(s.checksumFile(), text);
                      },
                      [](const CheckedSeries& s) {
                          return "The checksum file \"" + s.checksumFile() +
                                 "\" cannot be used: line 2 is not a SHA-256 checksum line.";
                      }},
        JoinCheckCase{"names of another series",
                      [](const CheckedSeries& s) {
                          auto text = ReadFile(s.checksumFile());
                          text.replace(text.find("big.bin.002"), 11, "other.bin.002");
                          WriteFile(s.checksumFile(), text);
                      },
                      [](const CheckedSeries& s) {
                          return "The checksum file \"" + s.checksumFile() +
                                 "\" cannot be used: it lists \"other.bin.002\" where chunk \"big.bin.002\" of this "
                                 "series should come.";
                      }},
        JoinCheckCase{"stale chunk 6 after the series",
                      [](const CheckedSeries& s) { WriteFile((s.folder / "big.bin.006").string(), "stale"); },
                      [](const CheckedSeries& s) {
                          // The list ends at chunk 5, so a further number in the folder is refused
                          // instead of being joined on.
                          return "Chunk file \"" + (s.folder / "big.bin.006").string() + "\" is not listed in \"" +
                                 s.checksumFile() + "\".";
                      }},
        JoinCheckCase{"whole file line only and wrong",
                      [](const CheckedSeries& s) { WriteFile(s.checksumFile(), std::string(64, '0') + "  big.bin\n"); },
                      [](const CheckedSeries& s) {
                          // The message shows the path with the system's own separators, and the
                          // text to compare has to be built the same way.
                          const auto joined = (s.folder.parent_path() / "out" / "big.bin").make_preferred();
                          return "The joined file \"" + PathText(joined) + "\" does not match its checksum in \"" +
                                 s.checksumFile() + "\".";
                      }}),
    NameByWhat());

TEST(JoinChecks, SuccessSaysWhatWasChecked) {
    TempDir dir;
    const CheckedSeries series = MakeCheckedSeries(dir);
    RecordingHost host;
    const RunResult result = JoinFiles({series.first(), dir.file("out"), true}, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(ReadFile(dir.file("out/big.bin")), series.source);
    EXPECT_EQ(result.checksumFile, series.checksumFile());
    EXPECT_EQ(result.checksumKind, "SHA-256");
    EXPECT_EQ(result.chunksVerified, 5);
    EXPECT_TRUE(result.wholeVerified);
    ASSERT_EQ(host.messages.size(), 1u);
    // 141,072 bytes divided by 1,024 are 137.8, shown as 138 KB.
    EXPECT_EQ(host.messages[0].text, "Joining files is IsCompletedd.\rFile \"big.bin\" is rejoined from 5 files in "
                                     "size 138 KB.\rChecksums verified (SHA-256).");
    EXPECT_EQ(ListFolder(series.folder), std::vector<std::string>{"big.bin.sha256"}) << "the chunks were deleted";
}

TEST(JoinChecks, WithoutVerifyingADamagedSeriesJoinsOnlyWhenAShortChunkIsAllowed) {
    TempDir dir;
    const CheckedSeries series = MakeCheckedSeries(dir);
    fs::resize_file(series.chunk(3), 1000);
    RecordingHost host;
    // After the two paths come the switches for deleting and verifying, both off. Without the
    // checksums the short chunk is noticed by its size alone: 1,000 bytes where the first has
    // 32,768.
    EXPECT_EQ(JoinError({series.first(), dir.file("out"), false, false}, host),
              "Chunk file \"" + series.chunk(3) +
                  "\" is shorter than the first chunk, but is not the last: the series is damaged.");
    // The fifth value allows a short chunk: the same finding turns from an error into a warning
    // and the join completes.
    const RunResult result = JoinFiles({series.first(), dir.file("out"), false, false, true}, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_TRUE(result.checksumFile.empty());
    EXPECT_EQ(result.warnings, std::vector<std::string>{"Chunk file \"" + series.chunk(3) +
                                                        "\" is shorter than the first chunk: the series may be "
                                                        "damaged."});
}

// --- The commander-style .crc file -------------------------------------------

TEST(CrcFile, TheJoinedFilesSizeAndCrcAreChecked) {
    for (const bool matching : {true, false}) {
        SCOPED_TRACE(matching ? "matching" : "not matching");
        TempDir dir;
        const std::string data = MakeSeries(dir.path(), "bigfile", {30000, 30000, 10000});
        const auto crc = MakeCrc32();
        crc->update(data);
        // The size is right in both rounds, so the CRC-32 alone decides. The record's name may
        // have an extension the series lacks; it is handed back in the result, while the output is
        // still called bigfile.
        WriteFile(dir.file("bigfile.crc"), "filename=bigfile.iso\r\nsize=" + std::to_string(data.size()) +
                                               "\r\ncrc32=" + (matching ? crc->finish() : std::string("0badc0de")) +
                                               "\r\n");
        RecordingHost host;
        if (matching) {
            const RunResult result = JoinFiles({dir.file("bigfile.001"), dir.file("out"), false}, host);
            EXPECT_EQ(ReadFile(dir.file("out/bigfile")), data);
            EXPECT_EQ(result.checksumKind, "CRC-32");
            EXPECT_EQ(result.recordedName, "bigfile.iso");
            EXPECT_TRUE(result.wholeVerified);
        } else {
            EXPECT_EQ(JoinError({dir.file("bigfile.001"), dir.file("out"), false}, host),
                      "The joined file \"" + dir.file("out/bigfile") +
                          "\" does not match the size and CRC-32 recorded "
                          "in \"" +
                          dir.file("bigfile.crc") + "\".");
            // The mismatch is known only once all data has been joined, and even so no output may
            // remain.
            EXPECT_TRUE(ListFolder(dir.file("out")).empty());
        }
    }
}

// --- verify -----------------------------------------------------------------

TEST(VerifySeries, NamesEveryBadOrMissingChunk) {
    TempDir dir;
    const CheckedSeries series = MakeCheckedSeries(dir);
    SeriesCheck good = VerifySeries(series.first());
    EXPECT_EQ(good.chunksChecked, 5);
    EXPECT_TRUE(good.problems.empty());

    // Two faults at once: verify must go on after the first and list both in chunk order. The last
    // chunk leaves no gap in the numbering, so only the checksum file tells that it is missing.
    fs::resize_file(series.chunk(2), 10);
    fs::remove(series.chunk(5));
    const SeriesCheck bad = VerifySeries(series.first());
    EXPECT_EQ(bad.problems,
              (std::vector<std::string>{"Chunk file \"" + series.chunk(2) + "\" does not match its checksum.",
                                        "Chunk file \"" + series.chunk(5) + "\" is missing."}));

    // With no checksum file there is nothing to compare with, which has to be an error and not a
    // series without problems.
    fs::remove(series.checksumFile());
    EXPECT_THROW(VerifySeries(series.first()), Error);
}
