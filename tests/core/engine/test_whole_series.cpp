// A series is whole or it is not there: a split names its chunks only once
// they are all written, and a join refuses a series that lost a chunk.
#include "CaseNames.h"
#include "Error.h"
#include "Privileges.h"
#include "TestSupport.h"
#include "engine/Analysis.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "files/StagedFile.h"
#include "formats/ChecksumFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by name, so comparing two snapshots finds added, missing and changed files in one
    // step.
    std::map<std::string, std::string> files;
    for (const auto& name : ListFolder(folder))
        files[name] = ReadFile((folder / name).string());
    return files;
}

// x.bin split into "out" with its checksum file and batch script: four
// chunks, the last one short. Returns the source's bytes.
std::string MakeOlderSeries(const TempDir& dir) {
    // 98,404 bytes: three full chunks of 32,768 and one of 100. The tests below count on these
    // four chunks.
    const std::string older = Pattern(3 * 32768 + 100, 7);
    WriteFile(dir.file("x.bin"), older);
    RecordingHost host;
    SplitFile(SplitOf(dir.file("x.bin"), dir.file("out"), {.batch = true, .checksum = true}), host);
    return older;
}

// Joins without deleting the chunks and returns the bytes of the result, so a test can go on using
// the series.
std::string Joined(const TempDir& dir, const std::string& firstChunk) {
    RecordingHost host;
    JoinFiles({dir.file(firstChunk), dir.file("joined"), false}, host);
    // Dropping the last extension gives the name of the joined file: x.bin.001 becomes x.bin.
    return ReadFile(dir.file("joined/" + fs::path(firstChunk).filename().replace_extension().string()));
}

// A split of a newer x.bin (five chunks) over the older series that does not
// complete.
struct Interruption {
    const char* what;
    // Called before the split starts. It hooks into the host, so that the trouble begins while
    // chunks are being written.
    std::function<void(const TempDir&, RecordingHost&)> arrange;
};

// With 33 event calls for a full chunk, call 70 is the fourth block of chunk 3. The second row
// lets all chunks be written and fails only at the checksum file.
const Interruption Interruptions[] = {
    {"cancel in chunk 3",
     [](const TempDir&, RecordingHost& host) { host.onProcessEvents = AtCall(70, [&host] { host.cancel = true; }); }},
    {"checksum file cannot be written",
     [](const TempDir& d, RecordingHost& host) {
         // the folder at the name appears after the up-front check
         host.onProcessEvents = AtCall(3, [path = d.file("out/x.bin.sha256")] {
             // The older checksum file has to go first, because a folder cannot be created where a
             // file stands.
             fs::remove(path);
             fs::create_directory(path);
         });
     }},
};

class InterruptedSplit : public testing::TestWithParam<Interruption> {};

} // namespace

TEST_P(InterruptedSplit, LeavesTheOlderSeriesAsItWas) {
    TempDir dir;
    const std::string older = MakeOlderSeries(dir);
    auto before = Snapshot(dir.path() / "out");
    // Five chunks against the older four, with other bytes, so an older file that was overwritten
    // or a new chunk left behind would show in the snapshot.
    WriteFile(dir.file("x.bin"), Pattern(4 * 32768 + 5, 8));
    RecordingHost host;
    GetParam().arrange(dir, host);
    bool sawOlderFirstChunk = false;
    // Keeps the hook that arrange installed; the wrapper below replaces it on the host and has to
    // call it, or the interruption would not happen.
    const auto onEvents = host.onProcessEvents;
    host.onProcessEvents = [&](RecordingHost& h) {
        // while the newer chunks are written, the older series stands as it was
        if (h.processCount == 50)
            sawOlderFirstChunk = ReadFile(dir.file("out/x.bin.001")) == before["x.bin.001"];
        onEvents(h);
    };
    // ErrorOf catches the error of the checksum row. Its result is not checked, because a
    // cancelled split returns normally and gives no error.
    ErrorOf([&] { SplitFile(SplitOf(dir.file("x.bin"), dir.file("out"), {.batch = true, .checksum = true}), host); });
    EXPECT_TRUE(sawOlderFirstChunk);
    auto after = Snapshot(dir.path() / "out");
    if (fs::is_directory(dir.file("out/x.bin.sha256"))) { // the row's own obstacle
        // The test itself swapped this file for a folder, so the entry is taken out of both
        // snapshots before they are compared.
        before.erase("x.bin.sha256");
        after.erase("x.bin.sha256");
    }
    EXPECT_EQ(after, before) << "no staged file is left, no older file changed";
    if (!fs::is_directory(dir.file("out/x.bin.sha256"))) {
        EXPECT_EQ(Joined(dir, "out/x.bin.001"), older);
    }
}

INSTANTIATE_TEST_SUITE_P(WholeSeries, InterruptedSplit, testing::ValuesIn(Interruptions), NameByWhat());

// Leftovers are planted under the names StagedFile uses for its unfinished files. Either kind of
// run must clear them and leave the finished series usable.
TEST(WholeSeries, StagedFilesOfAKilledSplitGoWithTheNextSplitOrJoin) {
    for (const bool nextIsSplit : {true, false}) {
        SCOPED_TRACE(nextIsSplit ? "split" : "join");
        TempDir dir;
        const std::string older = MakeOlderSeries(dir);
        // what a split killed in its third chunk leaves
        for (const char* chunk : {"x.bin.001", "x.bin.002", "x.bin.003"})
            WriteFile(StagedFile::stagingNameOf(dir.file(std::string("out/") + chunk)), "half");
        RecordingHost host;
        // Splits the same unchanged source again, so the expected bytes are the same in both
        // rounds. In the join round the call to Joined below is the run that has to clear up.
        if (nextIsSplit)
            SplitFile(SplitOf(dir.file("x.bin"), dir.file("out"), {.batch = true, .checksum = true}), host);
        EXPECT_EQ(Joined(dir, "out/x.bin.001"), older);
        // The exact listing proves that none of the three staging names is left.
        EXPECT_EQ(ListFolder(dir.path() / "out"), (std::vector<std::string>{"x.bin.001", "x.bin.002", "x.bin.003",
                                                                            "x.bin.004", "x.bin.bat", "x.bin.sha256"}));
    }
}

// --- Refused before anything is written -----------------------------------

namespace {

// Something in the way of one file that the new split would replace or remove.
struct Obstacle {
    const char* what;
    const char* name; // in "out"
    // Gets the full path of that file in the older series and turns it into the obstacle.
    std::function<void(const std::string&)> make;
};

// Covers each kind of file a new split touches: chunks and companions it writes again, and
// x.bin.004, which it would only have to delete.
const Obstacle Obstacles[] = {
    {"write-protected older chunk", "x.bin.002", [](const std::string& p) { MakeReadOnly(p); }},
    {"write-protected older checksum file", "x.bin.sha256", [](const std::string& p) { MakeReadOnly(p); }},
    {"write-protected older batch script", "x.bin.bat", [](const std::string& p) { MakeReadOnly(p); }},
    {"write-protected stale chunk", "x.bin.004", [](const std::string& p) { MakeReadOnly(p); }},
    {"folder at a chunk name", "x.bin.003",
     [](const std::string& p) {
         fs::remove(p);
         fs::create_directory(p);
     }},
};

class ResplitRefused : public testing::TestWithParam<Obstacle> {};

} // namespace

TEST_P(ResplitRefused, UpFrontNamingTheFileAndTouchingNothing) {
    const Obstacle& c = GetParam();
    // Write protection does not stop root, so the body runs without root rights. When that cannot
    // be arranged, a reason comes back and the test is skipped.
    const auto why = RunWithoutRoot([&](const TempDir& dir) {
        const std::string older = MakeOlderSeries(dir);
        const std::string path = dir.file(std::string("out/") + c.name);
        c.make(path);
        // Taken after the obstacle is in place, so that the obstacle itself does not count as a
        // change.
        const auto before = Snapshot(dir.path() / "out");
        WriteFile(dir.file("x.bin"), Pattern(3 * 32768, 9)); // three chunks: the fourth is stale
        RecordingHost host;
        const auto error = ErrorOf(
            [&] { SplitFile(SplitOf(dir.file("x.bin"), dir.file("out"), {.batch = true, .checksum = true}), host); });
        // Leaves only the lambda when it fails, which also keeps the next lines from dereferencing
        // a missing error.
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("\"" + path + "\""), std::string::npos) << *error;
        EXPECT_NE(error->find("The split was not started."), std::string::npos) << *error;
        EXPECT_EQ(Snapshot(dir.path() / "out"), before);
        EXPECT_TRUE(host.messages.empty());
        // In the folder row chunk 3 is gone, so there is no whole series to join.
        if (!fs::is_directory(path)) {
            EXPECT_EQ(Joined(dir, "out/x.bin.001"), older);
        }
    });
    if (why)
        GTEST_SKIP() << *why;
}

INSTANTIATE_TEST_SUITE_P(WholeSeries, ResplitRefused, testing::ValuesIn(Obstacles), NameByWhat());

// --- A split owns its series ------------------------------------------------

namespace {

// A checksum file or batch script that lies beside the older series when a new split writes
// neither.
struct Companion {
    const char* what;
    const char* name;
    // Empty means that the file stays as MakeOlderSeries wrote it; other text replaces it before
    // the split.
    std::string content;
    // Whether the file must still be there, unchanged, after the split.
    bool stays;
};

// What decides is the content, not the name: a file that lists the older chunks or that the
// program wrote itself goes, while one with the user's own text stays.
const Companion Companions[] = {
    {"checksum file listing the older chunks", "x.bin.sha256", "", false},
    {"checksum file of the whole file only", "x.bin.sha256",
     "0000000000000000000000000000000000000000000000000000000000000000  x.bin\n", true},
    {"batch script this program wrote", "x.bin.bat", "", false},
    {"batch script of the user's", "x.bin.bat", "@ECHO OFF\r\nECHO my own\r\n", true},
};

class StaleCompanion : public testing::TestWithParam<Companion> {};

} // namespace

TEST_P(StaleCompanion, GoesWithASplitThatWritesNoneUnlessItIsTheUsers) {
    const Companion& c = GetParam();
    TempDir dir;
    MakeOlderSeries(dir);
    if (!c.content.empty())
        WriteFile(dir.file(std::string("out/") + c.name), c.content);
    // Five chunks replace four, and the split is asked for neither a batch script nor a checksum
    // file.
    const std::string newer = Pattern(5 * 32768, 10);
    WriteFile(dir.file("x.bin"), newer);
    RecordingHost host;
    SplitFile(SplitOf(dir.file("x.bin"), dir.file("out")), host);
    EXPECT_EQ(fs::exists(dir.file(std::string("out/") + c.name)), c.stays);
    if (c.stays) {
        EXPECT_EQ(ReadFile(dir.file(std::string("out/") + c.name)), c.content);
    }
    // Leaves out the row whose checksum file stays: its whole-file line was not made from the
    // newer bytes, so a join cannot be expected to match it.
    if (std::string(c.name) != "x.bin.sha256" || !c.stays) {
        EXPECT_EQ(Joined(dir, "out/x.bin.001"), newer);
    }
}

INSTANTIATE_TEST_SUITE_P(WholeSeries, StaleCompanion, testing::ValuesIn(Companions), NameByWhat());

// --- The source during the split ------------------------------------------

TEST(WholeSeries, ASourceThatBecomesShorterIsAnErrorThatLeavesNothing) {
    // Run both ways, because the outcome must not depend on whether checksums are made along with
    // the chunks.
    for (const bool checksum : {false, true}) {
        SCOPED_TRACE(checksum ? "with a checksum file" : "without");
        TempDir dir;
        const std::string path = dir.file("big.bin");
        WriteFile(path, Pattern(3 << 20)); // more than the copy's read-ahead
        RecordingHost host;
        // Call 100 is the first block of chunk 4, so three chunks are complete when the source is
        // cut to nothing. They must not remain either.
        host.onProcessEvents = AtCall(100, [&] { fs::resize_file(path, 0); });
        EXPECT_EQ(ErrorOf([&] { SplitFile(SplitOf(path, dir.file("out"), {.checksum = checksum}), host); }),
                  "File \"" + path + "\" became shorter during the split.");
        EXPECT_TRUE(ListFolder(dir.path() / "out").empty());
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST(WholeSeries, BytesAppendedDuringTheSplitAreNotSplit) {
    TempDir dir;
    const std::string path = dir.file("big.bin");
    const std::string source = Pattern(40000);
    WriteFile(path, source);
    RecordingHost host;
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the split goes on.
    host.onProcessEvents = AtCall(3, [&] { std::ofstream(path, std::ios::app | std::ios::binary) << "tail bytes"; });
    const RunResult result = SplitFile(SplitOf(path, dir.file("out")), host);
    // The 40,000 bytes present at the start make chunks of 32,768 and 7,232. The size is settled
    // then, and later bytes do not count.
    EXPECT_EQ(result.chunks, 2);
    EXPECT_EQ(Concatenated(ChunksOf(dir.path() / "out", "big.bin")), source);
}

// --- A join takes only a whole series -------------------------------------

TEST(WholeSeries, AGapBeforeMoreChunksIsRefusedWithAndWithoutDelete) {
    // The delete round matters most: a join that took the gap for the end of the series would
    // remove chunks whose data is not in any whole file.
    for (const bool deleteChunks : {false, true}) {
        SCOPED_TRACE(deleteChunks ? "with delete" : "without");
        TempDir dir;
        MakeSeries(dir.path(), "f", {5000, 5000, 5000, 5000, 5000});
        fs::remove(dir.file("f.003"));
        const auto before = Snapshot(dir.path());
        RecordingHost host;
        EXPECT_EQ(ErrorOf([&] {
                      JoinFiles({dir.file("f.001"), dir.file("out"), deleteChunks}, host);
                  }),
                  "Chunk file \"" + dir.file("f.003") + "\" is missing, but the series goes on with \"" +
                      dir.file("f.004") + "\".");
        EXPECT_EQ(Snapshot(dir.path()), before) << "nothing joined, nothing deleted";
        // The census finds the same gap without joining and returns it as text, not as an error.
        EXPECT_EQ(CensusJoin(dir.file("f.001")).gapText(), "the series has a gap: chunk file \"" + dir.file("f.003") +
                                                               "\" is missing, but the series goes on with \"" +
                                                               dir.file("f.004") + "\"");
    }
}

// A missing next number is the normal end of a series as long as no later chunk follows, and the
// short last chunk is no damage.
TEST(WholeSeries, ASeriesThatEndsIsJoinedUpToItsEnd) {
    TempDir dir;
    const std::string all = MakeSeries(dir.path(), "f", {5000, 5000, 300});
    WriteFile(dir.file("f.4"), "a plain-style name is no chunk of a padded series");
    EXPECT_EQ(Joined(dir, "f.001"), all);
    EXPECT_TRUE(CensusJoin(dir.file("f.001")).gapText().empty());
}

TEST(WholeSeries, AShortChunkBeforeTheLastIsRefusedUnlessAllowed) {
    TempDir dir;
    const std::string all = MakeSeries(dir.path(), "f", {5000, 4000, 5000});
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] {
                  // Asks for deletion, so the listing below shows that the refused join kept its
                  // chunks and made no output folder.
                  JoinFiles({dir.file("f.001"), dir.file("out"), true}, host);
              }),
              "Chunk file \"" + dir.file("f.002") +
                  "\" is shorter than the first chunk, but is not the last: the series is damaged.");
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"f.001", "f.002", "f.003"}));
    JoinRequest allowed{dir.file("f.001"), dir.file("out"), false};
    // The same series then joins in full. The short chunk is still reported, as one warning.
    allowed.allowShort = true;
    const RunResult result = JoinFiles(allowed, host);
    EXPECT_EQ(ReadFile(dir.file("out/f")), all);
    EXPECT_EQ(result.warnings.size(), 1u);
}

// The checksum file lists chunks 001 to 004, so the numbering alone would accept 005 but the list
// does not. The join is refused although deletion was asked for, and all five chunks stay.
TEST(WholeSeries, AChunkAfterTheLastListedOneIsRefused) {
    TempDir dir;
    const std::string older = MakeOlderSeries(dir);
    WriteFile(dir.file("out/x.bin.005"), "left by another split");
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] {
                  JoinFiles({dir.file("out/x.bin.001"), dir.file("joined"), true}, host);
              }),
              "Chunk file \"" + dir.file("out/x.bin.005") + "\" is not listed in \"" + dir.file("out/x.bin.sha256") +
                  "\".");
    EXPECT_EQ(ChunksOf(dir.path() / "out", "x.bin").size(), 5u);
    EXPECT_FALSE(fs::exists(dir.file("joined/x.bin")));
}

// --- verify -------------------------------------------------------------------

TEST(WholeSeries, VerifyChecksTheWholeFileLineOnTheChunksInOrder) {
    TempDir dir;
    const std::string older = MakeOlderSeries(dir);
    const std::string listed = ReadFile(dir.file("out/x.bin.sha256"));
    // Cuts out the last line with its line end. The search starts at size - 2 to pass over the
    // final newline; from size - 1 it would find that one and give an empty string.
    const std::string wholeLine = listed.substr(listed.rfind('\n', listed.size() - 2) + 1);

    const SeriesCheck both = VerifySeries(dir.file("out/x.bin.001"));
    EXPECT_TRUE(both.problems.empty());
    EXPECT_EQ(both.chunksChecked, 4);
    EXPECT_TRUE(both.wholeChecked);

    WriteFile(dir.file("out/x.bin.sha256"), wholeLine);
    const SeriesCheck right = VerifySeries(dir.file("out/x.bin.001"));
    EXPECT_TRUE(right.problems.empty());
    // No chunk has a line of its own now, so none is checked singly, but all four are read to work
    // out the checksum of the whole.
    EXPECT_EQ(right.chunksChecked, 0);
    EXPECT_EQ(right.chunksRead, 4);
    EXPECT_TRUE(right.wholeChecked);

    // 64 hex digits have the form of a SHA-256 value, so the line is read as a checksum and fails
    // on the comparison, not on its format.
    WriteFile(dir.file("out/x.bin.sha256"), std::string(64, 'a') + "  x.bin\n");
    EXPECT_EQ(VerifySeries(dir.file("out/x.bin.001")).problems,
              std::vector<std::string>{"The chunks, joined, do not match the checksum of \"x.bin\"."});
}
