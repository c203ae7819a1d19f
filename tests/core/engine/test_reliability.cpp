// The ways a user's data could be lost that the engines close: files written
// where nobody sees them, links that lead back to the data, a second run on
// the same series, inputs that misstate their size, and a late Cancel.
#include "CaseNames.h"
#include "Error.h"
#include "TestSupport.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "formats/Settings.h"
#include "text/AppInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

using Naming = ReplacementFile::Naming;

// The names end up in the test names, where gtest allows only letters, digits and underscores.
std::string NamingName(const testing::TestParamInfo<Naming>& info) {
    return info.param == Naming::UnnamedWherePossible ? "Unnamed" : "TemporaryName";
}

} // namespace

// --- The one way to write a file --------------------------------------------

class Replacement : public testing::TestWithParam<Naming> {};

TEST_P(Replacement, NothingShowsUntilTheCommitAndNothingStaysWithout) {
    TempDir dir;
    WriteFile(dir.file("kept"), "old");
    {
        // The inner block ends the life of this object without a commit, which is the case under
        // test; the listing has to be taken while it is still open.
        ReplacementFile file(dir.file("kept"), GetParam());
        file.file().write("new", 3);
        const auto names = ListFolder(dir.path());
#ifdef _WIN32
        const bool unnamed = false; // Windows has no file without a name
#else
        const bool unnamed = GetParam() == Naming::UnnamedWherePossible;
#endif
        if (unnamed) {
            EXPECT_EQ(names, std::vector<std::string>{"kept"});
        } else {
            // The entry is found by position: the listing is in name order, and "." sorts before
            // the "k" of "kept".
            ASSERT_EQ(names.size(), 2u);
            EXPECT_EQ(names[0].substr(0, 8), ".tolvar-") << "a short name that matches no series";
        }
    } // dropped without a commit
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"kept"});
    EXPECT_EQ(ReadFile(dir.file("kept")), "old");

    ReplacementFile file(dir.file("kept"), GetParam());
    file.file().write("new", 3);
    file.commit(true);
    // The object still exists here, so the new content must be in place when commit returns and
    // not only after the destructor.
    EXPECT_EQ(ReadFile(dir.file("kept")), "new");
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"kept"});
}

TEST_P(Replacement, ANameOfTheLongestLengthStillWorks) {
    TempDir dir;
    // 255 bytes is the usual limit for one file name. A temporary name made by adding to this one
    // would be too long to create.
    const std::string name(255, 'n'); // the temporary name must not grow with it
    ReplacementFile file(dir.file(name), GetParam());
    file.file().write("x", 1);
    file.commit(false);
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{name});
}

TEST_P(Replacement, KeepsWhatTheOldFileHad) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permissions and symbolic links (Wine makes none)";
#endif
    TempDir dir;
    // its permissions
    WriteFile(dir.file("private"), "old");
    ASSERT_EQ(::chmod(dir.file("private").c_str(), 0600), 0);
    // a symlink is followed: the file it points to gets the content
    WriteFile(dir.file("target"), "old");
    // The target of a symbolic link is read relative to the folder of the link, so the bare name
    // is enough.
    fs::create_symlink("target", dir.path() / "link");
    // every hard link sees the new content
    WriteFile(dir.file("linked"), "old");
    fs::create_hard_link(dir.path() / "linked", dir.path() / "other name");
    // Simply renaming a new file over the old name would fail all three: the file would get fresh
    // permissions, the symbolic link would turn into a regular file, and "other name" would keep
    // the old content.
    for (const char* name : {"private", "link", "linked"}) {
        ReplacementFile file(dir.file(name), GetParam());
        file.file().write("new", 3);
        file.commit(false);
    }
    EXPECT_EQ(ModeOf(dir.file("private")), 0600u);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(ReadFile(dir.file("target")), "new");
    EXPECT_EQ(ReadFile(dir.file("other name")), "new");
    // The content alone would not show a link that was broken and filled with a copy; the count of
    // 2 does.
    EXPECT_EQ(fs::hard_link_count(dir.path() / "linked"), 2u);
    EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"link", "linked", "other name", "private", "target"}));
}

TEST_P(Replacement, AFolderAtTheTargetIsRefused) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    try {
        ReplacementFile file(dir.file("folder"), GetParam());
        // Reached only if the constructor accepts the folder. The refusal must come there, before
        // a caller has written data that could not be committed.
        FAIL() << "no error";
    } catch (const Error& error) {
#ifdef _WIN32
        EXPECT_EQ(error.describe(), "cannot create '" + dir.file("folder") + "': Access denied");
#else
        EXPECT_EQ(error.describe(), "cannot create '" + dir.file("folder") + "': Is a directory");
#endif
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, Replacement, testing::Values(Naming::UnnamedWherePossible, Naming::TemporaryName),
                         NamingName);

// --- Links that lead back to the data ---------------------------------------

namespace {

// A link that leads back to the data: a symbolic one or a second hard link.
class WriteOverTheSource : public testing::TestWithParam<bool> {
protected:
    // A skip in SetUp also keeps the test body from running. Only the symbolic variant needs the
    // probe.
    void SetUp() override {
        const TempDir probe;
        if (GetParam() && !CanMakeSymlinks(probe.path()))
            GTEST_SKIP() << "no symbolic link can be made here (Wine makes none)";
    }

    // A relative symbolic link must be worked out from the folder that holds it: from b/x.002 to
    // a/x this gives ../a/x. The parent folders have to exist before the call.
    static void link(const fs::path& target, const fs::path& at, bool symbolic) {
        if (symbolic)
            fs::create_symlink(fs::relative(target, at.parent_path()), at);
        else
            fs::create_hard_link(target, at);
    }
};

std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string LinkName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Symlink" : "HardLink";
}

} // namespace

TEST_P(WriteOverTheSource, ASplitIntoItsOwnSourceIsRefusedBeforeAnythingIsMade) {
    const bool symbolic = GetParam();
    TempDir dir;
    const std::string source = Pattern(100000);
    fs::create_directories(dir.path() / "a");
    fs::create_directories(dir.path() / "b");
    WriteFile(dir.file("a/x"), source);
    // The link sits where the second chunk would go. The two paths have nothing in common, so the
    // split has to find out that they lead to the same file.
    link(dir.path() / "a" / "x", dir.path() / "b" / "x.002", symbolic);
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] { SplitFile(SplitOf(dir.file("a/x"), dir.file("b")), host); }),
              Quoted(dir.file("b/x.002")) + " is the file to split, " + Quoted(dir.file("a/x")) +
                  ", itself: the split would write over it.");
    EXPECT_EQ(ReadFile(dir.file("a/x")), source);
    // x.001 would be harmless to write, but it must be missing too: the check covers the whole
    // series before the first chunk is made.
    EXPECT_EQ(ListFolder(dir.path() / "b"), std::vector<std::string>{"x.002"});
}

TEST_P(WriteOverTheSource, AJoinIntoALinkToItsOwnChunkIsRefused) {
    const bool symbolic = GetParam();
    TempDir dir;
    const std::string all = MakeSeries(dir.path() / "c", "d", {5000, 5000, 5000});
    fs::create_directories(dir.path() / "out");
    // The link leads to chunk 2 while chunk 1 is the one picked, so comparing the output with the
    // picked file alone would miss it.
    link(dir.path() / "c" / "d.002", dir.path() / "out" / "d", symbolic);
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] {
                  JoinFiles({dir.file("c/d.001"), dir.file("out"), true}, host);
              }),
              "The joined file \"" + dir.file("out/d") + "\" would replace its own chunk \"" + dir.file("c/d.002") +
                  "\".");
    EXPECT_EQ(ReadFile(dir.file("c/d.001")) + ReadFile(dir.file("c/d.002")) + ReadFile(dir.file("c/d.003")), all);
    // The link itself must survive as well: still symbolic in one variant, still an ordinary name
    // in the other.
    EXPECT_EQ(fs::is_symlink(dir.path() / "out" / "d"), symbolic);
}

INSTANTIATE_TEST_SUITE_P(Links, WriteOverTheSource, testing::Bool(), LinkName);

// --- An older series under the same name -------------------------------------

TEST(StaleChunks, AShorterSplitRemovesTheOlderSeriesContinuation) {
    TempDir dir;
    WriteFile(dir.file("x.bin"), Pattern(5 * 32768, 1));
    RecordingHost first;
    SplitFile(SplitOf(dir.file("x.bin"), dir.file("out")), first);
    WriteFile(dir.file("out/x.bin.7"), "a plain-style chunk of another series");
    WriteFile(dir.file("out/x.bin.009"), "after a gap, which a join would refuse the new series for");
    // 5 bytes short of three times 32768, so the new series ends with chunk 003 and the older 004
    // would follow it directly.
    const std::string shorter = Pattern(3 * 32768 - 5, 2);
    WriteFile(dir.file("x.bin"), shorter);
    RecordingHost second;
    SplitFile(SplitOf(dir.file("x.bin"), dir.file("out")), second);
    // 004, 005 and the stray 009 are gone. x.bin.7 stays because its number has no leading zeros
    // and so belongs to another style of series.
    EXPECT_EQ(ListFolder(dir.file("out")),
              (std::vector<std::string>{"x.bin.001", "x.bin.002", "x.bin.003", "x.bin.7"}));
    RecordingHost join;
    // With a leftover 004 the join would run on into the older data, and the result would no
    // longer equal the shorter file.
    JoinFiles({dir.file("out/x.bin.001"), dir.file("joined"), false}, join);
    EXPECT_EQ(ReadFile(dir.file("joined/x.bin")), shorter);
}

// --- One run per series ------------------------------------------------------

TEST(OneRunPerSeries, ASecondRunOnASeriesInUseIsRefusedAndTouchesNothing) {
    struct Case {
        const char* what;
        bool secondIsSplit;
    };
    for (const Case c : {Case{"join during a join", false}, Case{"split during a join", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string all = MakeSeries(dir.path() / "c", "d", {5000, 5000, 5000});
        WriteFile(dir.file("d"), Pattern(70000, 4)); // a file whose split would rewrite the series
        std::optional<std::string> secondError;
        RecordingHost first;
        // The second run starts inside a callback of the first, on the same thread. It must be
        // refused at once: waiting for the first run to finish would never end.
        first.onProcessEvents = [&](RecordingHost& host) {
            if (host.processCount != 4) // the first run is in chunk 2
                return;
            // A host of its own, without this callback, keeps the second run from starting a
            // third.
            RecordingHost second;
            secondError = ErrorOf([&] {
                if (c.secondIsSplit)
                    SplitFile(SplitOf(dir.file("d"), dir.file("c")), second);
                else
                    JoinFiles({dir.file("c/d.001"), dir.file("out2"), true}, second);
            });
        };
        const RunResult result = JoinFiles({dir.file("c/d.001"), dir.file("out"), true}, first);
        // The value stays empty if the callback never reached its call, so this also fails when
        // the second run did not happen. The text names the first chunk for a split as well as for
        // a join.
        EXPECT_EQ(secondError,
                  "Another split or join is using \"" + dir.file("c/d.001") + "\". Try again when it has finished.");
        EXPECT_EQ(result.outcome, RunOutcome::Completed);
        EXPECT_EQ(ReadFile(dir.file("out/d")), all) << "the first run went on undisturbed";
        // The refusal comes before the second run creates its output folder.
        EXPECT_FALSE(fs::exists(dir.file("out2")));
    }
}

// --- Inputs whose size misstates their content ------------------------------

namespace {

// /proc files say 0 bytes and hold some; /sys files say 4096 and hold a few.
struct MisstatingFile {
    const char* what;
    const char* path;
};

const MisstatingFile MisstatingFiles[] = {
    {"proc says zero", "/proc/self/status"},
    {"sys says a page", "/sys/kernel/mm/transparent_hugepage/enabled"},
};

class MisstatedSize : public testing::TestWithParam<MisstatingFile> {};

} // namespace

TEST_P(MisstatedSize, ASourceEndsWhereItsDataEnds) {
#ifdef _WIN32
    GTEST_SKIP() << "the /proc and /sys files read here are Linux's, not Windows files";
#endif
    const char* path = GetParam().path;
    if (!fs::exists(path))
        GTEST_SKIP() << path << " is not on this machine";
    TempDir dir;
    RecordingHost host;
    // Neither the reported size nor the number of chunks worked out from it can be relied on here;
    // the split has to stop where reading yields no more data.
    const RunResult result = SplitFile(SplitOf(path, dir.file("out")), host);
    const auto chunks = ListFolder(dir.file("out"));
    ASSERT_EQ(chunks.size(), 1u) << "one chunk, not thousands of empty ones";
    const std::string content = ReadFile(dir.file("out/" + chunks[0]));
    // Needed beside the next check: believing a size of 0 would give an empty chunk and a total of
    // 0, which agree with each other.
    EXPECT_GT(content.size(), 0u);
    // Compared with the chunk and not with a second read of the source, because a /proc file can
    // change between two reads.
    EXPECT_EQ(result.totalBytes, static_cast<std::int64_t>(content.size()));
}

INSTANTIATE_TEST_SUITE_P(Inputs, MisstatedSize, testing::ValuesIn(MisstatingFiles), NameByWhat());

// --- Cancel until the last moment -------------------------------------------

TEST(LateCancel, ACancelWhileTheJoinedFileIsMadeDurableStillCancels) {
    TempDir dir;
    MakeSeries(dir.path() / "c", "d", {5000, 5000, 5000});
    fs::create_directories(dir.path() / "out");
    WriteFile(dir.file("out/d"), "an older file");
    RecordingHost counting;
    // A trial run that only counts the calls. It keeps the chunks and writes to another folder, so
    // the real run finds the same series and the older file untouched.
    JoinFiles({dir.file("c/d.001"), dir.file("counted"), false}, counting);
    const int lastCall = counting.processCount; // the look right before the joined file gets its name

    RecordingHost host;
    // By this call all three chunks have been read, so the cancel arrives when only the step of
    // putting the file in place is left.
    host.onProcessEvents = AtCall(lastCall, [&] { host.cancel = true; });
    EXPECT_EQ(JoinFiles({dir.file("c/d.001"), dir.file("out"), true}, host).outcome, RunOutcome::Cancelled);
    EXPECT_EQ(ReadFile(dir.file("out/d")), "an older file");
    // Deletion was requested, so the full listing shows that it comes after the point where a
    // cancel still counts.
    EXPECT_EQ(ListFolder(dir.path() / "c"), (std::vector<std::string>{"d.001", "d.002", "d.003"}));
    EXPECT_EQ(host.messages.back().text, "Joining process was cancelled.");
}

// --- The replaced output ------------------------------------------------------

TEST(ReplacedOutput, AHardLinkedOutputChangesOnlyAfterASuccess) {
    TempDir dir;
    const std::string all = MakeSeries(dir.path() / "c", "d", {5000, 5000, 5000});
    fs::create_directories(dir.path() / "out");
    WriteFile(dir.file("out/d"), "old");
    fs::create_hard_link(dir.path() / "out" / "d", dir.path() / "elsewhere");
    // Chunk 3 cannot be read: the join fails, and both names keep the old data.
    fs::remove(dir.path() / "c" / "d.003");
    // Held in an optional so that it can be released in the middle of the test, before the chunk
    // is restored.
    std::optional<UnopenableFile> unopenable(std::in_place, dir.file("c/d.003"));
    RecordingHost failing;
    // ErrorOf gives an optional text, so this only asks that some error came, whatever its
    // wording.
    EXPECT_TRUE(ErrorOf([&] { JoinFiles({dir.file("c/d.001"), dir.file("out"), false}, failing); }));
    EXPECT_EQ(ReadFile(dir.file("elsewhere")), "old");
    EXPECT_EQ(ReadFile(dir.file("out/d")), "old");

    unopenable.reset();
    // Clears what may still be at the path; fs::remove does not throw when there is nothing to
    // remove.
    fs::remove(dir.path() / "c" / "d.003");
    // Chunks 1 and 2 hold 5000 bytes each, so chunk 3 is everything from offset 10000 on.
    WriteFile(dir.file("c/d.003"), all.substr(10000));
    RecordingHost host;
    JoinFiles({dir.file("c/d.001"), dir.file("out"), false}, host);
    // Read through the second name: the new data must reach the shared file, and the link count
    // shows that the names were not separated.
    EXPECT_EQ(ReadFile(dir.file("elsewhere")), all);
    EXPECT_EQ(LinkCount(dir.file("elsewhere")), 2u);
}

// --- The settings file --------------------------------------------------------

TEST(SettingsFile, AFileThatCannotBeReadIsNotReplaced) {
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    const UnopenableFile unopenable(path); // there, but no file a read can take in
    // Saving has to read the present file first. If that fails it must stop, because writing
    // anyway would drop whatever the file already held.
    EXPECT_EQ(ErrorOf([&] { SaveSettings(path, AppCaption, Settings{}, true); }), "Unable to write to " + path);
#ifdef _WIN32
    EXPECT_EQ(fs::file_size(path), 0u); // the held file, left as it was
#else
    // A save that replaced the path would have left a regular file here.
    EXPECT_FALSE(fs::is_regular_file(path));
#endif
    // Loading the same path raises no error, unlike saving: it falls back to the defaults passed
    // in, with one field checked as a sample.
    EXPECT_EQ(LoadSettings(path, AppCaption, Settings{}).left, Settings{}.left) << "loads as defaults";
}
