// A lock on the file that is really there, room made sure of before a file
// is rewritten in place, and the temporary files a killed run leaves.
#include "CaseNames.h"
#include "Error.h"
#include "ScratchMount.h"
#include "TestSupport.h"
#include "engine/JoinEngine.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "files/RunLocks.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

// --- Locks ------------------------------------------------------------------

namespace {

// What another run does to the locked file between the moment the lock is
// taken and the moment it is checked.
struct LockRace {
    const char* what;
    bool replaced; // a new file stands at the path afterwards
};

class LockOnAFileThatWentAway : public testing::TestWithParam<LockRace> {
protected:
    void TearDown() override { FileLock::setLockTakenHook(nullptr); }
};

std::string racedPath;
int hookCalls = 0;

// The first time only: the file is renamed away (as a join with delete does
// to chunk 1, or a split that fails), and with `replaced` a new file, as the
// next split makes, takes its name.
template <bool Replaced> void MoveTheFileAway(const std::string& path) {
    if (hookCalls++ > 0 || path != racedPath)
        return;
    fs::rename(fs::u8path(path), fs::u8path(path + ".old"));
    if (Replaced)
        WriteFile(path, "the new chunk 1");
}

} // namespace

TEST_P(LockOnAFileThatWentAway, IsTakenAgainOnTheFileAtThePath) {
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting ? "for writing" : "for reading");
        TempDir dir;
        racedPath = dir.file("data.bin.001");
        hookCalls = 0;
        WriteFile(racedPath, "the old chunk 1");
        FileLock::setLockTakenHook(GetParam().replaced ? &MoveTheFileAway<true> : &MoveTheFileAway<false>);
        const FileLock lock = forWriting ? LockForWriting(racedPath) : LockForReading(racedPath);
        FileLock::setLockTakenHook(nullptr);
        const bool fileThere = GetParam().replaced || forWriting; // a split makes its chunk 1
        EXPECT_EQ(hookCalls, fileThere ? 2 : 1) << "the lock was taken again on the file there now";
        EXPECT_EQ(FileExists(racedPath), fileThere);
        EXPECT_EQ(lock.holds(), fileThere);
        if (fileThere) { // a third run finds the file at the path held
            EXPECT_FALSE(FileLock::acquire(racedPath, std::chrono::milliseconds(0), FileLock::Missing::Skip));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Races, LockOnAFileThatWentAway,
                         testing::Values(LockRace{"moved away", false}, LockRace{"replaced by a new file", true}),
                         NameByWhat());

// --- Rewriting a file with other names in place -------------------------------

// A disk with room for the joined file once but not twice: the rewrite of a
// hard-linked output fails before any old byte is written over.
TEST(RewriteInPlace, AFullDiskFailsBeforeTheOldContentIsTouched) {
    TempDir dir;
    ScratchMount disk(dir.path() / "disk", "size=4m");
    REQUIRE_MOUNT(disk);
    const std::string old = Pattern(256 * 1024, 3);
    WriteFile(dir.file("disk/out.bin"), old);
    fs::create_hard_link(dir.path() / "disk" / "out.bin", dir.path() / "disk" / "other name");
    const std::string data = MakeSeries(dir.path(), "out.bin", {1024 * 1024, 1024 * 1024, 512 * 1024});
    RecordingHost host;
    const auto error = ErrorOf([&] { JoinFiles({dir.file("out.bin.001"), dir.file("disk")}, host); });
    EXPECT_EQ(error, "Disk full");
    for (const char* name : {"out.bin", "other name"})
        EXPECT_EQ(ReadFile(dir.file(std::string("disk/") + name)), old) << name;
    EXPECT_EQ(ListFolder(dir.path() / "disk"), (std::vector<std::string>{"other name", "out.bin"}));

    // With room enough, every name sees the new content, and a shorter
    // content leaves no old bytes after it.
    const std::string small = MakeSeries(dir.path(), "small.bin", {40000, 20000});
    WriteFile(dir.file("disk/small.bin"), Pattern(300000, 5));
    fs::create_hard_link(dir.path() / "disk" / "small.bin", dir.path() / "disk" / "small link");
    EXPECT_EQ(ErrorOf([&] { JoinFiles({dir.file("small.bin.001"), dir.file("disk")}, host); }), std::nullopt);
    for (const char* name : {"small.bin", "small link"})
        EXPECT_EQ(ReadFile(dir.file(std::string("disk/") + name)), small) << name;
}

// --- Temporary files ----------------------------------------------------------

#ifdef _WIN32
namespace {

HANDLE HoldWithoutSharingDelete(const std::string& path) {
    return ::CreateFileW(fs::u8path(path).wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace
#endif

// A killed run's temporary file goes with the next join into that folder;
// one that a run still writes, and every other name, stays.
TEST(Temporaries, LeftoversGoWithTheNextJoin) {
#ifndef _WIN32
    GTEST_SKIP() << "Linux writes the joined file unnamed: no temporary file is left to remove";
#else
    TempDir dir;
    const std::string data = MakeSeries(dir.path(), "x.bin", {40000, 1000});
    fs::create_directory(dir.path() / "out");
    for (const char* name : {".tolvar-abc123.tmp", ".tolvar-held99.tmp", ".tolvar-ABC123.tmp", ".tolvar-abc1234.tmp",
                             "tolvar-abc123.tmp", ".tolvar-abc123.tmp.txt"})
        WriteFile(dir.file(std::string("out/") + name), "left over");
    HANDLE held = HoldWithoutSharingDelete(dir.file("out/.tolvar-held99.tmp"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RecordingHost host;
    JoinFiles({dir.file("x.bin.001"), dir.file("out")}, host);
    ::CloseHandle(held);
    EXPECT_EQ(ReadFile(dir.file("out/x.bin")), data);
    auto left = ListFolder(dir.path() / "out");
    for (auto& name : left) // the system's own case of the names the test wrote
        for (auto& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(left, (std::vector<std::string>{".tolvar-abc123.tmp.txt", ".tolvar-abc1234.tmp", ".tolvar-held99.tmp",
                                              "tolvar-abc123.tmp", "x.bin"}))
        << "only the left-over that no run held open is gone (Windows names compare without case)";
#endif
}

// The file being written is one the system deletes when its handle closes
// (on Windows, so that a killed run leaves nothing); a commit undoes that.
TEST(Temporaries, ACommitKeepsTheFile) {
    for (const auto naming : {ReplacementFile::Naming::UnnamedWherePossible, ReplacementFile::Naming::TemporaryName}) {
        TempDir dir;
        ReplacementFile file(dir.file("out.bin"), naming);
        file.file().write("data", 4);
        file.commit(true);
        EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"out.bin"});
        EXPECT_EQ(ReadFile(dir.file("out.bin")), "data");
    }
}
