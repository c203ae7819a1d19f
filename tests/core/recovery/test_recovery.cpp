/*
 * Splits files into numbered chunks with .par2 recovery files, harms the result and checks what a
 * join or a repair makes of it. Every test works in its own TempDir, with the source beside the
 * folder "c" that takes the chunks. Harm turns a HarmCase into deletions and changes on disk; the
 * parameterised test then expects either the original bytes back or an error that leaves the
 * folder as it was. The tests after it cover repair without a join, the chunk limit, cancelling,
 * and the clearing of older recovery files.
 */
#include "TestSupport.h"
#include "engine/JoinEngine.h"
#include "engine/SeriesRepair.h"
#include "engine/SplitEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

// A series split with recovery files, then harmed: chunks deleted, damaged
// in place or cut short, volumes deleted or damaged, the index deleted.
struct HarmCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name = "";
    std::size_t size = 0;
    std::int64_t recovery = 0;
    std::vector<int> deleted = {};   // chunk numbers
    std::vector<int> damaged = {};   // bytes changed in place
    std::vector<int> shortened = {}; // cut by one byte
    // Positions in the list from Volumes, counted from 0, while chunk numbers count from 1.
    std::vector<int> volumesDeleted = {};
    std::vector<int> volumesDamaged = {};
    bool indexDeleted = false;
    const char* error = nullptr; // part of the error, when the join must fail
};

// The fixed "00" suits the numbers 1 to 9 only: 10 would give ".0010".
std::string Chunk(const TempDir& dir, int number) {
    return dir.file("c/src.dat.00" + std::to_string(number));
}

// The index src.dat.par2 has no ".vol" in its name and is passed over. The order is that of
// ListFolder, and the volume numbers of a HarmCase refer to it.
std::vector<std::string> Volumes(const TempDir& dir) {
    std::vector<std::string> volumes;
    for (const auto& name : ListFolder(dir.path() / "c"))
        if (name.find(".vol") != std::string::npos)
            volumes.push_back(dir.file("c/" + name));
    return volumes;
}

// XOR with a non-zero value changes the byte whatever it was, and the file keeps its length, so
// only its content shows the damage. The offset must lie inside the file.
void DamageAt(const std::string& path, std::size_t at) {
    std::string data = ReadFile(path);
    data[at] = static_cast<char>(data[at] ^ 0x5A);
    WriteFile(path, data);
}

void Harm(const TempDir& dir, const HarmCase& c) {
    for (int n : c.deleted)
        fs::remove(Chunk(dir, n));
    // Byte 1000 must exist, so a short last chunk, such as the 333 bytes in
    // FirstAndOddLastDeleted, cannot be listed as damaged.
    for (int n : c.damaged)
        DamageAt(Chunk(dir, n), 1000);
    for (int n : c.shortened)
        fs::resize_file(Chunk(dir, n), fs::file_size(Chunk(dir, n)) - 1);
    // Listed once, before any volume is removed, so that the positions keep their meaning while
    // files disappear.
    const auto volumes = Volumes(dir);
    for (int v : c.volumesDamaged)
        DamageAt(volumes[static_cast<std::size_t>(v)], 2000); // inside the recovery slice
    for (int v : c.volumesDeleted)
        fs::remove(volumes[static_cast<std::size_t>(v)]);
    if (c.indexDeleted)
        fs::remove(dir.file("c/src.dat.par2"));
}

class HarmedSeries : public testing::TestWithParam<HarmCase> {};

} // namespace

TEST_P(HarmedSeries, JoinRebuildsWhatRecoveryDataCovers) {
    const HarmCase& c = GetParam();
    TempDir dir;
    const std::string data = Pattern(c.size, 5);
    WriteFile(dir.file("src.dat"), data);
    RecordingHost splitHost;
    SplitFile(SplitOf(dir.file("src.dat"), dir.file("c"), {.recovery = c.recovery}), splitHost);
    ASSERT_TRUE(fs::exists(dir.file("c/src.dat.par2")));
    Harm(dir, c);
    // Taken after the harm: a failed join must leave the harmed folder as it is, not restore it.
    const auto before = ListFolder(dir.path() / "c");

    RecordingHost host;
    // The join is named by chunk 1 even where the case has deleted that file.
    const auto run = [&] { return JoinFiles({Chunk(dir, 1), dir.file("out"), false}, host); };
    if (c.error) {
        const auto error = ErrorOf(run);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        EXPECT_EQ(ListFolder(dir.path() / "c"), before); // nothing written
        EXPECT_FALSE(fs::exists(dir.file("out/src.dat")));
        return;
    }
    const RunResult result = run();
    ASSERT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(ReadFile(dir.file("out/src.dat")), data);
    // A chunk may stand in only one of the three lists, or it would be counted twice here.
    const std::size_t bad = c.deleted.size() + c.damaged.size() + c.shortened.size();
    EXPECT_EQ(result.rebuilt.size(), bad);
    // A deleted chunk leaves nothing to keep, so only the damaged and shortened ones are set
    // aside.
    EXPECT_EQ(result.keptDamaged.size(), c.damaged.size() + c.shortened.size());
    for (const auto& kept : result.keptDamaged)
        EXPECT_TRUE(kept.ends_with(".damaged")) << kept;
    if (bad > 0) {
        // The message names src.dat.par2 even in IndexLost, where that file is gone.
        EXPECT_NE(host.messages.back().text.find("\rRebuilt " + std::to_string(bad) + " chunks from src.dat.par2"),
                  std::string::npos)
            << host.messages.back().text;
    }
}

// Two rows mark the limit: three bad chunks with three recovery slices succeed, three with two
// fail. In TooFewIntactVolumes, losing volume 0 leaves one of two slices for two missing chunks.
INSTANTIATE_TEST_SUITE_P(
    Recovery, HarmedSeries,
    testing::Values(
        HarmCase{
            .name = "TwoDeletedOneDamaged", .size = 5 * 32768 - 100, .recovery = 3, .deleted = {2, 4}, .damaged = {1}},
        HarmCase{.name = "FirstAndOddLastDeleted", .size = 3 * 32768 + 333, .recovery = 2, .deleted = {1, 4}},
        HarmCase{.name = "ShortenedChunk", .size = 4 * 32768, .recovery = 1, .shortened = {3}},
        HarmCase{.name = "NothingHarmed", .size = 4 * 32768, .recovery = 2},
        HarmCase{.name = "VolumesLostWhileEnoughRemain",
                 .size = 6 * 32768,
                 .recovery = 4,
                 .deleted = {2, 5},
                 .volumesDeleted = {0},
                 .volumesDamaged = {1}},
        HarmCase{.name = "IndexLost", .size = 3 * 32768, .recovery = 1, .deleted = {2}, .indexDeleted = true},
        HarmCase{.name = "OneChunkTooMany",
                 .size = 4 * 32768,
                 .recovery = 2,
                 .deleted = {1, 2, 3},
                 .error = "\"src.dat.001\" (missing), \"src.dat.002\" (missing), \"src.dat.003\" (missing) "
                          "cannot be rebuilt: "},
        HarmCase{.name = "TooFewIntactVolumes",
                 .size = 4 * 32768,
                 .recovery = 2,
                 .deleted = {2, 3},
                 .volumesDeleted = {0},
                 .error = "1 intact recovery slices, 1 more would be needed"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The only chunk is deleted, so the repair is given the name of a file that no longer exists.
TEST(Recovery, RepairRebuildsAFiveByteFileWithoutJoining) {
    TempDir dir;
    WriteFile(dir.file("src.dat"), "hello");
    RecordingHost splitHost;
    SplitFile(SplitOf(dir.file("src.dat"), dir.file("c"), {.recovery = 1}), splitHost);
    fs::remove(Chunk(dir, 1));
    RecordingHost host;
    const SeriesRepair repair = RepairSeries(Chunk(dir, 1), host);
    EXPECT_EQ(repair.rebuilt, std::vector<std::string>{Chunk(dir, 1)});
    EXPECT_EQ(ReadFile(Chunk(dir, 1)), "hello");
}

TEST(Recovery, TooLargeASeriesIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    { WriteFile(dir.file("big.dat"), ""); }
    // 32,769 chunks of 32,768 bytes, one more than the limit. The empty file is written first
    // because resize_file needs an existing one.
    fs::resize_file(dir.file("big.dat"), std::uintmax_t{32769} * 32768); // a hole: no room taken
    RecordingHost host;
    const auto error = ErrorOf([&] { SplitFile(SplitOf(dir.file("big.dat"), dir.file("c"), {.recovery = 1}), host); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("recovery data covers at most 32,768 chunks"), std::string::npos) << *error;
    EXPECT_FALSE(fs::exists(dir.file("c")));
}

TEST(Recovery, CancelWhileWritingRecoveryLeavesNothing) {
    TempDir dir;
    WriteFile(dir.file("src.dat"), Pattern(4 * 32768, 2));
    RecordingHost host;
    // The request is raised only once the recovery status appears, so the cancel falls in that
    // phase and not at the start of the split.
    host.onProcessEvents = [](RecordingHost& h) {
        if (!h.statuses.empty() && h.statuses.back() == "Creating recovery files...")
            h.cancel = true;
    };
    const auto result = SplitFile(SplitOf(dir.file("src.dat"), dir.file("c"), {.recovery = 2}), host);
    EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
    EXPECT_EQ(ListFolder(dir.path() / "c"), std::vector<std::string>{});
}

TEST(Recovery, ASplitRemovesRecoveryFilesOfAnOlderSeries) {
    TempDir dir;
    WriteFile(dir.file("src.dat"), Pattern(4 * 32768, 2));
    RecordingHost host;
    SplitFile(SplitOf(dir.file("src.dat"), dir.file("c"), {.recovery = 3}), host);
    // The same source and folder give the same chunk names, so only the recovery files can differ
    // between the three splits: three slices, then one, then none.
    SplitFile(SplitOf(dir.file("src.dat"), dir.file("c"), {.recovery = 1}), host);
    EXPECT_EQ(ListFolder(dir.path() / "c"),
              (std::vector<std::string>{"src.dat.001", "src.dat.002", "src.dat.003", "src.dat.004", "src.dat.par2",
                                        "src.dat.vol0+1.par2"}));
    EXPECT_NE(host.messages.back().text.find("\rRecovery files src.dat.par2 rebuild up to 1 lost chunks."),
              std::string::npos);
    SplitFile(SplitOf(dir.file("src.dat"), dir.file("c")), host);
    EXPECT_EQ(ListFolder(dir.path() / "c"),
              (std::vector<std::string>{"src.dat.001", "src.dat.002", "src.dat.003", "src.dat.004"}));
}
