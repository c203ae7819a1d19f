// Faults made to happen for real: a full disk, missing rights, odd names,
// inputs that change while a run reads them, and broken settings files. The
// engines must report a clear error or reach a consistent result, and keep
// every file the user had.
#include "CaseNames.h"
#include "Error.h"
#include "ScratchMount.h"
#include "TestSupport.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "files/SystemText.h"
#include "formats/BatchScript.h"
#include "formats/IniFile.h"
#include "formats/Settings.h"
#include "text/AppInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sys/stat.h>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

// --- A full disk ------------------------------------------------------------

namespace {

// 1 MiB of room: a 2 MiB chunk fails in chunk 1, 320 KiB chunks in chunk 4;
// two 512 KiB chunks fill the disk exactly, so only the batch script fails.
// A source on the same disk is copied inside the kernel: 768 KiB of it leave
// room for two 96 KiB chunks and part of a third. Whatever failed, the chunks
// made go, so that no half series is left to be joined.
struct FullDiskSplit {
    const char* what;
    std::size_t sourceSize;
    std::int64_t chunkKB;
    std::size_t chunkFiles; // made before the failure, the incomplete one included
    bool scriptFails;
    bool sourceOnDisk;
};

const FullDiskSplit FullDiskSplits[] = {
    {"first chunk", 1536 * 1024, 2048, 1, false, false},
    {"later chunk", 1536 * 1024, 320, 4, false, false},
    {"batch script", 1024 * 1024, 512, 2, true, false},
    {"later chunk, copied in the kernel", 768 * 1024, 96, 3, false, true},
};

class SplitOntoAFullDisk : public testing::TestWithParam<FullDiskSplit> {};

} // namespace

TEST_P(SplitOntoAFullDisk, LeavesNoChunkAndNoScript) {
    const FullDiskSplit& c = GetParam();
    TempDir dir;
    ScratchMount disk(dir.path() / "disk", "size=1m");
    REQUIRE_MOUNT(disk);
    const auto source = Pattern(c.sourceSize);
    const std::string sourcePath = dir.file(c.sourceOnDisk ? "disk/big.bin" : "big.bin");
    WriteFile(sourcePath, source);
    RecordingHost host;
    const auto error =
        ErrorOf([&] { SplitFile(SplitOf(sourcePath, dir.file("disk"), {.chunkKB = c.chunkKB, .batch = true}), host); });
    EXPECT_EQ(error, "Disk full");
    const auto started = host.statusesStartingWith("Creating file #" + std::to_string(c.chunkFiles) + "...");
    EXPECT_EQ(started.size(), 1u) << "the failure came in chunk " << c.chunkFiles;
    EXPECT_TRUE(host.statusesStartingWith("Creating file #" + std::to_string(c.chunkFiles + 1)).empty());
    EXPECT_TRUE(ChunksOf(dir.path() / "disk", "big.bin").empty()) << "no chunk of the failed split is left";
    EXPECT_FALSE(fs::exists(dir.file("disk/big.bin.bat"))) << "no script, not even a partial one";
    EXPECT_TRUE(host.messages.empty()) << "no completion message";
    EXPECT_EQ(host.statuses.back() == "Creating batch file...", c.scriptFails);
}

INSTANTIATE_TEST_SUITE_P(Faults, SplitOntoAFullDisk, testing::ValuesIn(FullDiskSplits), NameByWhat());

namespace {

// The output goes to a 1 MiB disk: 1.5 MiB fails in chunk 1, 600 + 600 KiB in
// chunk 2. A file already at the output path is never touched; the partial
// output of a later chunk is kept only where there was none. Chunks on the
// same disk are copied inside the kernel: 300 + 300 KiB of them leave room
// for chunk 1 and part of chunk 2.
struct FullDiskJoin {
    const char* what;
    std::vector<std::size_t> sizes;
    bool existing;
    bool keepsPartial;
    bool chunksOnDisk;
};

const FullDiskJoin FullDiskJoins[] = {
    {"first chunk", {1536 * 1024, 1000}, false, false, false},
    {"first chunk, over a file", {1536 * 1024, 1000}, true, false, false},
    {"later chunk", {600 * 1024, 600 * 1024}, false, true, false},
    {"later chunk, over a file", {600 * 1024, 600 * 1024}, true, false, false},
    {"later chunk, copied in the kernel", {300 * 1024, 300 * 1024}, false, true, true},
};

class JoinOntoAFullDisk : public testing::TestWithParam<FullDiskJoin> {};

} // namespace

TEST_P(JoinOntoAFullDisk, KeepsEveryChunkAndAnEarlierFile) {
    const FullDiskJoin& c = GetParam();
    TempDir dir;
    ScratchMount disk(dir.path() / "disk", "size=1m");
    REQUIRE_MOUNT(disk);
    const fs::path chunks = c.chunksOnDisk ? dir.path() / "disk" : dir.path();
    const fs::path out = dir.path() / "disk" / "out";
    fs::create_directory(out);
    const auto all = MakeSeries(chunks, "d.bin", c.sizes);
    if (c.existing)
        WriteFile((out / "d.bin").string(), "the original");
    RecordingHost host;
    const auto error = ErrorOf([&] { JoinFiles({(chunks / "d.bin.001").string(), out.string(), true}, host); });
    EXPECT_EQ(error, "Disk full");
    EXPECT_FALSE(HasTemporaryFile(out));
    if (c.existing) {
        EXPECT_EQ(ReadFile((out / "d.bin").string()), "the original");
    } else if (c.keepsPartial) {
        ASSERT_TRUE(fs::exists(out / "d.bin")) << "the partial output is kept";
        const auto partial = ReadFile((out / "d.bin").string());
        EXPECT_TRUE(StartsWith(all, partial));
        EXPECT_GE(partial.size(), c.sizes[0]) << "chunk 1 was complete before chunk 2 began";
    } else {
        EXPECT_FALSE(fs::exists(out / "d.bin"));
    }
    EXPECT_EQ(ChunksOf(chunks, "d.bin").size(), c.sizes.size()) << "no chunk is deleted after an error";
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, JoinOntoAFullDisk, testing::ValuesIn(FullDiskJoins), NameByWhat());

// --- Rights and paths -------------------------------------------------------

namespace {

// A run that fails before it writes anything. `prepare` makes what the row
// needs in the test's folder; a row with `mountOptions` first gets a small
// file system of its own at dest, which only root may mount.
struct Unusable {
    const char* what;
    std::string error;
    std::function<void(const TempDir&, const ScratchMount*)> prepare;
    std::string mountOptions; // "": none needed
};

class UnusableRun : public testing::TestWithParam<Unusable> {
protected:
    // Prepares the row in `dir`; returns why it cannot run here, or nothing.
    std::optional<std::string> prepare(const TempDir& dir) {
        const Unusable& c = GetParam();
        if (!c.mountOptions.empty()) {
            mount_.emplace(dir.path() / "dest", c.mountOptions);
            if (!mount_->mounted())
                return mount_->skipReason();
        }
        c.prepare(dir, mount_ ? &*mount_ : nullptr);
        return std::nullopt;
    }

private:
    std::optional<ScratchMount> mount_;
};

const Unusable UnusableSplits[] = {
    {"missing source", "TProgressBar property out of range", [](const TempDir&, const ScratchMount*) {}, ""},
    {"folder as source", "TProgressBar property out of range",
     [](const TempDir& d, const ScratchMount*) { fs::create_directory(d.file("big.bin")); }, ""},
    {"source that cannot be opened", "TProgressBar property out of range",
     [](const TempDir& d, const ScratchMount*) { MakeUnopenable(d.file("big.bin")); }, ""},
    {"destination is a file", "Invalid filename",
     [](const TempDir& d, const ScratchMount*) {
         WriteFile(d.file("big.bin"), Pattern(5000));
         WriteFile(d.file("dest"), "a file");
     },
     ""},
    {"read-only destination", "File access denied",
     [](const TempDir& d, const ScratchMount* m) {
         WriteFile(d.file("big.bin"), Pattern(5000));
         m->makeReadOnly();
     },
     "size=1m"},
};

class SplitThatCannotReadOrWrite : public UnusableRun {};

} // namespace

TEST_P(SplitThatCannotReadOrWrite, CreatesNothing) {
    TempDir dir;
    if (const auto why = prepare(dir))
        GTEST_SKIP() << *why;
    const auto before = ListFolder(dir.path());
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] { SplitFile(SplitOf(dir.file("big.bin"), dir.file("dest"), {.batch = true}), host); }),
              GetParam().error);
    EXPECT_EQ(ListFolder(dir.path()), before) << "nothing is created";
    if (fs::is_directory(dir.path() / "dest")) {
        EXPECT_TRUE(ListFolder(dir.path() / "dest").empty());
    }
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, SplitThatCannotReadOrWrite, testing::ValuesIn(UnusableSplits), NameByWhat());

namespace {

// The series d.bin.001 to .003 stands in the test's folder; dest holds
// "d.bin" when it is a folder.
const Unusable UnusableJoins[] = {
    {"chunk 2 cannot be opened", "TProgressBar property out of range",
     [](const TempDir& d, const ScratchMount*) {
         fs::remove(d.file("d.bin.002"));
         MakeUnopenable(d.file("d.bin.002"));
         fs::create_directory(d.file("dest"));
         WriteFile(d.file("dest/d.bin"), "the original");
     },
     ""},
    {"destination is a file", "Invalid filename",
     [](const TempDir& d, const ScratchMount*) { WriteFile(d.file("dest"), "a file"); }, ""},
    {"read-only destination", "File access denied",
     [](const TempDir& d, const ScratchMount* m) {
         WriteFile(d.file("dest/d.bin"), "the original");
         m->makeReadOnly();
     },
     "size=1m"},
};

class JoinThatCannotReadOrWrite : public UnusableRun {};

} // namespace

TEST_P(JoinThatCannotReadOrWrite, KeepsTheChunksAndTheDestination) {
    TempDir dir;
    MakeSeries(dir.path(), "d.bin", {3000, 3000, 3000});
    if (const auto why = prepare(dir))
        GTEST_SKIP() << *why;
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] { JoinFiles({dir.file("d.bin.001"), dir.file("dest"), true}, host); }), GetParam().error);
    if (fs::is_directory(dir.path() / "dest")) {
        EXPECT_EQ(ListFolder(dir.path() / "dest"), std::vector<std::string>{"d.bin"});
        EXPECT_EQ(ReadFile(dir.file("dest/d.bin")), "the original");
    } else {
        EXPECT_EQ(ReadFile(dir.file("dest")), "a file");
    }
    EXPECT_EQ(ChunksOf(dir.path(), "d.bin").size(), 3u);
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, JoinThatCannotReadOrWrite, testing::ValuesIn(UnusableJoins), NameByWhat());

namespace {

// Spaces, names outside ASCII, a leading dash and "%" travel unchanged
// through a split with its batch script and a join, in folders named the same
// way. A name the script cannot hold (a double quote; on Windows a character
// outside the command prompt's code page) is refused with a clear error
// before the split makes anything.
struct OddName {
    const char* what;
    std::string name;
    bool scriptPossible;
};

const OddName OddNames[] = {
    {"spaces", "with  spaces .bin", true},
    {"utf8", "d\xC3\xA9j\xC3\xA0 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.bin", true},
    {"leading dash", "-leading-dash.bin", true},
    {"percent", "100% %PATH%.bin", true},
    {"apostrophe", "it's.bin", true},
#ifdef _WIN32
    // Windows names hold no double quote; these are in and out of the code pages.
    {"cafe", "caf\xC3\xA9.bin", true},
    {"euro", "\xE2\x82\xACuro.bin", true},
    {"cyrillic", "\xD0\x96\xD1\x83\xD0\xBA.bin", true},
#else
    {"double quotes", "say \"hi\".bin", false},
#endif
};

// Can the script hold the row's name? On Windows that depends on the command
// prompt's code page.
bool ScriptPossible(const OddName& row) {
#ifdef _WIN32
    return ToBatchCodePage(row.name).has_value();
#else
    return row.scriptPossible;
#endif
}

class OddNamesRoundTrip : public testing::TestWithParam<OddName> {};

} // namespace

TEST_P(OddNamesRoundTrip, SplitAndJoinUnchanged) {
    const OddName& c = GetParam();
    TempDir dir;
    const std::string folder = dir.file("out " + c.name);
    const std::string script = dir.file("out " + c.name + "/" + c.name + ".bat");
    const auto source = Pattern(70000);
    WriteFile(dir.file(c.name), source);
    RecordingHost host;
    const auto error = ErrorOf([&] { SplitFile(SplitOf(dir.file(c.name), folder, {.batch = true}), host); });
    if (ScriptPossible(c)) {
        EXPECT_EQ(error, std::nullopt);
        EXPECT_TRUE(fs::exists(FsPath(script)));
    } else {
        ASSERT_TRUE(error);
        EXPECT_TRUE(StartsWith(*error, "The split was not started")) << *error;
        EXPECT_FALSE(fs::exists(FsPath(folder))) << "nothing is made, not even the folder";
        return;
    }
    EXPECT_EQ(ChunksOf(FsPath(folder), c.name).size(), 3u);

    RecordingHost joinHost;
    const auto result =
        JoinFiles({dir.file("out " + c.name + "/" + c.name + ".001"), dir.file("joined " + c.name), false}, joinHost);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(ReadFile(dir.file("joined " + c.name + "/" + c.name)), source);
}

INSTANTIATE_TEST_SUITE_P(Faults, OddNamesRoundTrip, testing::ValuesIn(OddNames), NameByWhat());

TEST(Faults, JoinNeverReplacesOneOfItsOwnChunks) {
    // The joined file's name is the first chunk's name up to its last dot
    // anywhere: picking the file "y" in the folder "y.001.b" names the output
    // y.001.b/y.001, which is chunk 1 of the series. Replacing it (and then
    // deleting "the chunks") would destroy every copy of the data.
    TempDir dir;
    const fs::path folder = dir.path() / "y.001.b";
    fs::create_directory(folder);
    WriteFile((folder / "y").string(), "picked");
    const auto all = MakeSeries(folder, "y", {3000, 3000});
    RecordingHost host;
    const auto error = ErrorOf([&] { JoinFiles({(folder / "y").string(), folder.string(), true}, host); });
    ASSERT_TRUE(error) << "the join must refuse";
    EXPECT_NE(error->find("y.001"), std::string::npos) << *error;
    EXPECT_EQ(ReadFile((folder / "y.001").string()) + ReadFile((folder / "y.002").string()), all);
    EXPECT_FALSE(HasTemporaryFile(folder));
}

// --- Inputs that change during a run ----------------------------------------

TEST(Faults, SourceChangesDuringASplit) {
    // 40,000 bytes in 32 KiB chunks; the change comes at the third block.
    TempDir dir;
    const std::string path = dir.file("big.bin");
    const auto source = Pattern(40000);

    // Grown: the source is split up to the size it had when the split began.
    WriteFile(path, source);
    RecordingHost grow;
    grow.onProcessEvents = AtCall(3, [&] { std::ofstream(path, std::ios::app | std::ios::binary) << "tail bytes"; });
    const auto grown = SplitFile(SplitOf(path, dir.file("grown")), grow);
    EXPECT_EQ(grown.outcome, RunOutcome::Completed);
    const auto grownChunks = ChunksOf(dir.path() / "grown", "big.bin");
    EXPECT_EQ(Concatenated(grownChunks), source);
    EXPECT_EQ(grow.messages.back().text, "Splitting process is completed.\rFile is splitted into " +
                                             std::to_string(grownChunks.size()) + " files.");

    // Shrunk: either the whole source, read before the cut (a consistent,
    // complete run), or the error that says so, which leaves no chunk.
    WriteFile(path, source);
    RecordingHost shrink;
    shrink.onProcessEvents = AtCall(3, [&] { fs::resize_file(path, 1500); });
    const auto error = ErrorOf([&] { SplitFile(SplitOf(path, dir.file("shrunk")), shrink); });
    const auto shrunk = Concatenated(ChunksOf(dir.path() / "shrunk", "big.bin"));
    if (error) {
        EXPECT_EQ(*error, "File \"" + path + "\" became shorter during the split.");
        EXPECT_TRUE(shrink.messages.empty());
        EXPECT_TRUE(ListFolder(dir.path() / "shrunk").empty());
    } else {
        EXPECT_EQ(shrink.messages.back().caption, "Information");
        EXPECT_EQ(shrunk, source);
    }
}

namespace {

// Chunks of 5,000 bytes; the change comes at the second block of chunk 1.
struct ChunkChange {
    const char* what;
    std::function<void(const TempDir&)> change;
    std::function<std::string(const std::string&)> expected; // from all the chunks' bytes
    std::int64_t chunks;
};

const ChunkChange ChunkChanges[] = {
    // Windows refuses to delete a file that is open, POSIX unlinks it: either
    // way the join reads all of it.
    {"chunk being read is deleted",
     [](const TempDir& d) {
         std::error_code refused;
         fs::remove(d.file("d.001"), refused);
     },
     [](const std::string& all) { return all; }, 3},
    {"later chunk shrinks", [](const TempDir& d) { fs::resize_file(d.file("d.002"), 100); },
     [](const std::string& all) { return all.substr(0, 5100) + all.substr(10000); }, 3},
};

class ChunksChangeDuringAJoin : public testing::TestWithParam<ChunkChange> {};

} // namespace

TEST_P(ChunksChangeDuringAJoin, JoinsWhatIsThere) {
    const ChunkChange& c = GetParam();
    TempDir dir;
    const auto all = MakeSeries(dir.path(), "d", {5000, 5000, 5000});
    RecordingHost host;
    host.onProcessEvents = AtCall(2, [&] { c.change(dir); });
    const auto result = JoinFiles({dir.file("d.001"), dir.file("out"), false}, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(result.chunks, c.chunks);
    EXPECT_EQ(ReadFile(dir.file("out/d")), c.expected(all));
}

INSTANTIATE_TEST_SUITE_P(Faults, ChunksChangeDuringAJoin, testing::ValuesIn(ChunkChanges), NameByWhat());

TEST(Faults, ChunkThatVanishesDuringAJoin) {
    // A chunk that was there when the join began is part of the series: its
    // loss is an error, not the end of the series, and nothing is joined.
    TempDir dir;
    MakeSeries(dir.path(), "d", {5000, 5000, 5000});
    RecordingHost host;
    host.onProcessEvents = AtCall(2, [&] { fs::remove(dir.file("d.003")); });
    EXPECT_EQ(ErrorOf([&] {
                  JoinFiles({dir.file("d.001"), dir.file("out"), false}, host);
              }),
              "Chunk file \"" + dir.file("d.003") + "\" disappeared during the join.");
    EXPECT_TRUE(ListFolder(dir.path() / "out").empty());
}

TEST(Faults, ChunkBeingReadShrinksDuringAJoin) {
    // The bytes read before the cut, or the clear error of a read past the
    // end, which then leaves no output.
    TempDir dir;
    const auto all = MakeSeries(dir.path(), "d", {5000, 5000});
    RecordingHost host;
    host.onProcessEvents = AtCall(1, [&] { fs::resize_file(dir.file("d.001"), 100); });
    const auto error = ErrorOf([&] { JoinFiles({dir.file("d.001"), dir.file("out"), false}, host); });
    if (error) {
        EXPECT_EQ(*error, "Read beyond end of file");
        EXPECT_TRUE(ListFolder(dir.path() / "out").empty());
    } else {
        EXPECT_EQ(ReadFile(dir.file("out/d")), all);
    }
}

TEST(Faults, DestinationFolderRemovedMidRun) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows cannot remove a folder while a file in it is open";
#endif
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(100000));
    // Split: removed while chunk 2 is written, so chunk 3 cannot be created.
    RecordingHost split;
    split.onProcessEvents = AtCall(40, [&] { fs::remove_all(dir.file("out")); });
    EXPECT_EQ(ErrorOf([&] { SplitFile(SplitOf(dir.file("big.bin"), dir.file("out")), split); }), "File not found");
    EXPECT_TRUE(split.messages.empty());
    EXPECT_FALSE(fs::exists(dir.file("out")));

    // Join: the joined file cannot be put in place; every chunk stays,
    // although they were to be deleted after a successful join.
    MakeSeries(dir.path(), "d", {5000, 5000, 5000});
    RecordingHost join;
    join.onProcessEvents = AtCall(2, [&] { fs::remove_all(dir.file("joined")); });
    EXPECT_EQ(ErrorOf([&] { JoinFiles({dir.file("d.001"), dir.file("joined"), true}, join); }), "File not found");
    EXPECT_TRUE(join.messages.empty());
    EXPECT_EQ(ChunksOf(dir.path(), "d").size(), 3u);
    EXPECT_FALSE(fs::exists(dir.file("joined")));
}

// --- The settings file ------------------------------------------------------

namespace {

const std::string Title = AppCaption;

// Settings as the window shows them before anything is loaded.
Settings Design() {
    return Settings{};
}

bool SameSettings(const Settings& a, const Settings& b) {
    return a.left == b.left && a.top == b.top && a.fileToSplit == b.fileToSplit &&
           a.destFolderSplit == b.destFolderSplit && a.chunk == b.chunk && a.chunkSize == b.chunkSize &&
           a.createBatch == b.createBatch && a.paddedZero == b.paddedZero && a.fileToJoin == b.fileToJoin &&
           a.destFolderJoin == b.destFolderJoin && a.deleteChunks == b.deleteChunks;
}

// A settings file that cannot be read as one loads as the design, or as the
// design with what could be read.
struct BrokenSettings {
    const char* what;
    std::function<void(const std::string&)> make;
    std::function<void(Settings&)> expect; // changes from the design
};

std::function<void(const std::string&)> Writes(std::string content) {
    return [content](const std::string& path) { WriteFile(path, content); };
}

std::string TenMegabytes() {
    return std::string(10 * 1024 * 1024, 'x');
}

const char NulText[] = "[Tolvar Split Last]\0\nChunk=\0"
                       "2\nCreateBatch=1\0\n";

const BrokenSettings BrokenSettingsFiles[] = {
    {"a folder at the path", [](const std::string& p) { fs::create_directory(p); }, [](Settings&) {}},
    {"a file that cannot be opened at the path", [](const std::string& p) { MakeUnopenable(p); }, [](Settings&) {}},
    {"garbage bytes", Writes(Pattern(65536)), [](Settings&) {}},
    {"NULs", Writes(std::string(NulText, sizeof NulText - 1)), [](Settings&) {}},
    // Made when the row runs, so that no 10 MB text lives in every run of the tests.
    {"a 10 MB line without an end", [](const std::string& p) { WriteFile(p, TenMegabytes()); }, [](Settings&) {}},
    {"a 10 MB value",
     [](const std::string& p) { WriteFile(p, "[Tolvar Split Last]\nFileToSplit=" + TenMegabytes() + "\nChunk=2\n"); },
     [](Settings& s) {
         s.fileToSplit = std::string(IniFile::MaxValueLength, 'x');
         s.chunk = Chunk720;
     }},
    {"lone CRs, which end lines", Writes("[Tolvar Split Last]\rChunk=2\n[Tolvar Split Window]\nLeft=1\rTop=7\n"),
     [](Settings& s) {
         s.chunk = Chunk720;
         s.left = 1;
         s.top = 7;
     }},
    {"duplicate sections", Writes("[Tolvar Split Last]\nChunk=3\n[tolvar split last]\nChunk=1\nDelete=1\n"),
     [](Settings& s) { s.chunk = Chunk360; }},
};

class BrokenSettingsFileLoads : public testing::TestWithParam<BrokenSettings> {};

} // namespace

TEST_P(BrokenSettingsFileLoads, AsTheDefaults) {
    const BrokenSettings& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    c.make(path);
    Settings expected = Design();
    c.expect(expected);
    EXPECT_TRUE(SameSettings(LoadSettings(path, Title, Design()), expected));
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenSettingsFileLoads, testing::ValuesIn(BrokenSettingsFiles), NameByWhat());

TEST(Faults, SettingsLinesThatASaveWouldChange) {
    // A line ending in CR CR LF (a file converted twice) reads as a save
    // writes it back; a key line that would read as a section header is not
    // written, so it cannot add a section.
    TempDir dir;
    const std::string path = dir.file("TolvarApps.ini");
    WriteFile(path, "[S]\r\r\nChunkSize=$20\r\r\n");
    IniFile ini = ReadSettingsFile(path);
    EXPECT_EQ(ini.readInteger("S", "ChunkSize", 0), 32);
    ini.writeString("S", "[Tolvar Split Last]", "1");
    ini.writeString("S", "[x", "]");
    WriteSettingsFile(path, ini);
    IniFile again = ReadSettingsFile(path);
    EXPECT_EQ(again.text(), ini.text());
    EXPECT_EQ(again.readInteger("S", "ChunkSize", 0), 32);
    EXPECT_EQ(again.readValue("Tolvar Split Last", "ChunkSize"), std::nullopt);
    EXPECT_EQ(again.readValue("S", "[x"), std::nullopt);
}

namespace {

// Every failed save says "Unable to write to <path>" and leaves the file as
// it was, other programs' sections included. A row with `mountOptions` gets
// a small file system of its own at disk (which only root may mount).
const std::string OtherPrograms = "[Other Program]\nkey=value\n\n[Tolvar Split Last]\nChunk=2\n";

struct UnsavableSettings {
    const char* what;
    std::string mountOptions;                                                // "": no mount needed
    std::function<std::string(const TempDir&, const ScratchMount*)> prepare; // returns the settings path
};

// The settings file on a small disk that is then filled up.
std::string FillDisk(const TempDir& d, const ScratchMount*) {
    WriteFile(d.file("disk/TolvarApps.ini"), OtherPrograms);
    std::ofstream fill(d.file("disk/filler"), std::ios::binary);
    const std::string block(4096, 'f');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
    return d.file("disk/TolvarApps.ini");
}

const UnsavableSettings UnsavableSettingsFiles[] = {
    {"under a regular file", "",
     [](const TempDir& d, const ScratchMount*) {
         WriteFile(d.file("plain"), "x");
         return d.file("plain/TolvarApps.ini");
     }},
    {"a folder at the path", "",
     [](const TempDir& d, const ScratchMount*) {
         fs::create_directory(d.file("TolvarApps.ini"));
         return d.file("TolvarApps.ini");
     }},
#ifdef _WIN32
    // Where no small file system can be mounted, a read-only file stands in
    // for the read-only disk.
    {"read-only file", "",
     [](const TempDir& d, const ScratchMount*) {
         WriteFile(d.file("TolvarApps.ini"), OtherPrograms);
         MakeReadOnly(d.file("TolvarApps.ini"));
         return d.file("TolvarApps.ini");
     }},
#endif
    {"read-only file system", "size=1m",
     [](const TempDir& d, const ScratchMount* m) {
         WriteFile(d.file("disk/TolvarApps.ini"), OtherPrograms);
         m->makeReadOnly();
         return d.file("disk/TolvarApps.ini");
     }},
    {"full disk", "size=64k", FillDisk},
    {"full disk without a free inode", "size=64k,nr_inodes=3", FillDisk},
};

class SettingsThatCannotBeSaved : public testing::TestWithParam<UnsavableSettings> {};

} // namespace

TEST_P(SettingsThatCannotBeSaved, StayAsTheyWere) {
    const UnsavableSettings& c = GetParam();
    TempDir dir;
    std::optional<ScratchMount> mount;
    if (!c.mountOptions.empty()) {
        mount.emplace(dir.path() / "disk", c.mountOptions);
        REQUIRE_MOUNT(*mount);
    }
    Settings settings = Design();
    settings.fileToSplit = std::string(10000, 'p'); // more than the old file's blocks hold
    const std::string path = c.prepare(dir, mount ? &*mount : nullptr);
    const bool wasFile = fs::is_regular_file(path);
    EXPECT_EQ(ErrorOf([&] { SaveSettings(path, Title, settings, true); }), "Unable to write to " + path);
    if (wasFile) {
        EXPECT_EQ(ReadFile(path), OtherPrograms);
    }
    EXPECT_EQ(TemporaryFilesIn(fs::path(path).parent_path()), std::vector<std::string>{})
        << "a new copy was left behind";
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsThatCannotBeSaved, testing::ValuesIn(UnsavableSettingsFiles), NameByWhat());
