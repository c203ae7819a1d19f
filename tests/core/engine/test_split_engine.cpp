/*
 * Runs SplitFile alone and checks what it leaves on disk and what it tells its host. Most tests
 * write big.bin into a TempDir, build a request with the Request helper and run it against a
 * RecordingHost, whose recorded statuses, messages and event calls are then compared with exact
 * values. Host callbacks steer a run from inside, for example to cancel at a chosen block or to
 * answer a prompt. Failures come back as error texts through ErrorOf, and those tests also check
 * that no message was shown or that nothing was created. The last part feeds the split from
 * standard input and is built only where POSIX descriptors exist.
 */
#include "CaseNames.h"
#include "Error.h"
#include "TestSupport.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "formats/BatchScript.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

// A split of the test folder's big.bin into its folder out.
SplitRequest Request(const TempDir& dir, std::int64_t chunkKB = 32, bool padded = true) {
    // The folder out is not created here, so a test can tell from its absence that a split was
    // refused early.
    return SplitOf(dir.file("big.bin"), dir.file("out"), {.chunkKB = chunkKB, .padded = padded});
}

} // namespace

TEST(SplitFile, ReportsEveryBlockOfA2500ByteSource) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(2500));
    RecordingHost host;
    const auto result = SplitFile(Request(dir), host);

    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    // The source is read in blocks of 1,024 bytes and the percentage is cut, not rounded: 1024 /
    // 2500 is 40.96% and shows as 40, 2048 / 2500 is 81.92% and shows as 81.
    EXPECT_EQ(host.percentsOf("Creating file #1 ("), (std::vector<int>{0, 40, 81, 100}));
    EXPECT_EQ(host.statuses.front(), "Creating file #1...");
    EXPECT_EQ(host.statuses[1], "Creating file #1 (0% of 2 KB)...");
    EXPECT_EQ(host.statuses.back(), "Done");
    EXPECT_EQ(ReadFile(dir.file("out/big.bin.001")), Pattern(2500));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Splitting process is completed.\rFile is splitted into 1 files.");
    EXPECT_EQ(host.messages[0].caption, "Information");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    // events are processed after every block and after every chunk
    EXPECT_EQ(host.processCount, 4 + 1);
}

namespace {

// One source size and the chunk sizes it must give, in order. The text in what also names the test
// case.
struct Boundary {
    const char* what;
    std::size_t size;
    std::vector<std::size_t> chunks;
};

const Boundary Boundaries[] = {
    {"empty source makes one empty chunk", 0, {0}},
    {"exactly two chunks, no third empty one", 65536, {32768, 32768}},
    {"one byte more", 65537, {32768, 32768, 1}},
    {"one byte less than a chunk", 32767, {32767}},
};

class ChunkCountsAtTheChunkBoundary : public testing::TestWithParam<Boundary> {};

} // namespace

TEST_P(ChunkCountsAtTheChunkBoundary, ChunksAndTheirSizes) {
    const Boundary& c = GetParam();
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(c.size));
    RecordingHost host;
    const auto result = SplitFile(Request(dir), host);
    ASSERT_EQ(result.chunks, static_cast<std::int64_t>(c.chunks.size()));
    std::vector<std::string> expectedNames;
    for (std::size_t k = 0; k < c.chunks.size(); ++k) {
        // The fixed "00" prefix is right for up to nine chunks; a row with more would need real
        // padding.
        const auto name = "big.bin.00" + std::to_string(k + 1);
        expectedNames.push_back(name);
        EXPECT_EQ(fs::file_size(dir.file("out/" + name)), c.chunks[k]) << name;
    }
    // Comparing the whole listing also catches an extra empty chunk or a leftover temporary file,
    // which the size checks above would miss.
    EXPECT_EQ(ListFolder(dir.file("out")), expectedNames);
    EXPECT_EQ(host.messages.back().text,
              "Splitting process is completed.\rFile is splitted into " + std::to_string(c.chunks.size()) + " files.");
}

INSTANTIATE_TEST_SUITE_P(SplitFile, ChunkCountsAtTheChunkBoundary, testing::ValuesIn(Boundaries), NameByWhat());

// With a total of zero the percentage has nothing to divide by, and the status must still appear,
// once, as 0%.
TEST(SplitFile, EmptySourceShowsZeroPercent) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), "");
    RecordingHost host;
    SplitFile(Request(dir), host);
    EXPECT_EQ(host.statusesStartingWith("Creating file #1 ("),
              std::vector<std::string>{"Creating file #1 (0% of 0 KB)..."});
}

// 70,000 bytes make three chunks. The split replaces the old chunk 1 and removes the stale chunk
// 9, but leaves 009 alone because it belongs to the other numbering style.
TEST(SplitFile, PlainStyleAndOverwrite) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(70000));
    fs::create_directory(dir.file("out"));
    WriteFile(dir.file("out/big.bin.1"), "old chunk");
    WriteFile(dir.file("out/big.bin.9"), "left by a longer split");
    WriteFile(dir.file("out/big.bin.009"), "of a padded series");
    RecordingHost host;
    SplitFile(Request(dir, 32, false), host);
    // a chunk of this style above the new series would stand behind a gap in it
    EXPECT_EQ(ListFolder(dir.file("out")),
              (std::vector<std::string>{"big.bin.009", "big.bin.1", "big.bin.2", "big.bin.3"}));
    EXPECT_EQ(ReadFile(dir.file("out/big.bin.1")), Pattern(70000).substr(0, 32768));
}

TEST(SplitFile, CreatesMissingDestinationWithParents) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(100));
    auto request = Request(dir);
    request.destFolder = dir.file("a/b/c");
    RecordingHost host;
    SplitFile(request, host);
    EXPECT_TRUE(fs::exists(dir.file("a/b/c/big.bin.001")));
}

TEST(SplitFile, CancelInChunkThreeRemovesEveryChunk) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(5 * 32768));
    RecordingHost host;
    // 32 blocks and one chunk-end call per chunk: block 5 of chunk 3
    host.onProcessEvents = AtCall(2 * 33 + 5, [&] { host.cancel = true; });
    // Call 71 falls in the third chunk, when two chunks are already complete; those must go as
    // well.
    const auto result = SplitFile(Request(dir), host);
    EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
    EXPECT_TRUE(ListFolder(dir.file("out")).empty());
    EXPECT_EQ(host.statuses.back(), "Cancelled");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Splitting process was cancelled.");
    EXPECT_EQ(host.messages[0].caption, "Error");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
}

TEST(SplitFile, FloppyPromptsBeforeEveryChunkAndCancelAtDiskThree) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(4 * 32768));
    // The destination has to be relative for this case, so the test moves the whole process into
    // its folder and must move it back.
    const auto cwd = fs::current_path();
    fs::current_path(dir.path());
    auto request = Request(dir);
    request.destFolder = "backup"; // relative, first letter b: a floppy destination
    RecordingHost host;
    // Only the prompt for disk 3 is cancelled. Every other message gets Ok, including the closing
    // one about the cancellation.
    host.answer = [](const ShownMessage& m) {
        return m.text.find("#3") != std::string::npos ? MessageAnswer::Cancel : MessageAnswer::Ok;
    };
    const auto result = SplitFile(request, host);
    const auto left = ListFolder(dir.file("backup"));
    // Restored before the checks, because a failing ASSERT_EQ returns at once and would leave
    // later tests in a folder that is being removed.
    fs::current_path(cwd);

    EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
    // Three disk prompts and the cancellation message; disk 4 is not asked for.
    ASSERT_EQ(host.messages.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(host.messages[k].text, "Insert disk #" + std::to_string(k + 1) + " to floppy drive then press OK.");
        EXPECT_EQ(host.messages[k].caption, "Information");
        EXPECT_EQ(host.messages[k].buttons, MessageButtons::OkCancel);
    }
    EXPECT_EQ(host.messages[3].text, "Splitting process was cancelled.");
    EXPECT_TRUE(left.empty());
}

// big.bin is not written here, so the split fails on its source. The destination must not exist
// afterwards.
TEST(SplitFile, UnreadableSourceFailsBeforeAnythingIsCreated) {
    TempDir dir;
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] { SplitFile(Request(dir), host); }), "TProgressBar property out of range");
    EXPECT_FALSE(fs::exists(dir.file("out")));
    EXPECT_TRUE(host.messages.empty());
}

TEST(SplitFile, RefusesMoreThan65535ChunksBeforeCreatingAnything) {
    TempDir dir;
    // sparse: 65,535 chunks of 32 KiB hold everything but the last byte
    fs::path source = dir.file("big.bin");
    WriteFile(source.string(), "");
    // One byte past 65,535 full chunks needs a chunk number 65,536. The ull suffix keeps the
    // product in 64 bits.
    fs::resize_file(source, 65535ull * 32768 + 1);
    RecordingHost host;
    const auto error = ErrorOf([&] { SplitFile(Request(dir), host); });
    // Stops the test when there is no error, since the next line dereferences it.
    ASSERT_TRUE(error) << "no error";
    EXPECT_NE(error->find("65,536 files, more than the 65,535"), std::string::npos) << *error;
    EXPECT_FALSE(fs::exists(dir.file("out")));
}

TEST(SplitFile, WriteErrorShowsNoMessage) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(40000));
    WriteFile(dir.file("blocker"), "a file where the folder should be");
    auto request = Request(dir);
    // A folder cannot be made below a plain file, so creating the destination fails. The failure
    // reaches the caller as an error and not as a message on the host.
    request.destFolder = dir.file("blocker/out");
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] { SplitFile(request, host); }), "Invalid filename"); // ENOTDIR
    EXPECT_TRUE(host.messages.empty());
}

TEST(SplitFile, BatchScriptNameTakenByAFolderIsRefusedUpFront) {
    TempDir dir;
    WriteFile(dir.file("big.bin"), Pattern(40000));
    fs::create_directories(dir.file("out/big.bin.bat")); // the script's name is taken by a folder
    auto request = Request(dir);
    // Makes the script one of the files the split would write, so that its name is part of the
    // check done beforehand.
    request.createBatch = true;
    RecordingHost host;
    EXPECT_EQ(ErrorOf([&] { SplitFile(request, host); }),
              "\"" + dir.file("out/big.bin.bat") +
                  "\" is a folder where the split would put a file. The split was not started.");
    // A refused split writes nothing, so no half series is left either.
    EXPECT_EQ(ListFolder(dir.file("out")), std::vector<std::string>{"big.bin.bat"});
    EXPECT_TRUE(host.statusesStartingWith("Creating").empty());
    EXPECT_TRUE(host.messages.empty());
}

#ifndef _WIN32

namespace {

// Standard input read from a file for as long as the object lives.
class StandardInputFrom {
public:
    // Keeps a duplicate of the current standard input, then puts the opened file in its place. The
    // extra descriptor can be closed at once, because descriptor 0 now refers to the same open
    // file.
    explicit StandardInputFrom(const std::string& path) : saved_(::dup(STDIN_FILENO)) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ::dup2(fd, STDIN_FILENO);
        ::close(fd);
    }
    // Puts the earlier standard input back, then closes the duplicate that held it.
    ~StandardInputFrom() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
    // Duplicate of the standard input that was there before; owned by this object until its
    // destructor closes it.
    int saved_;
};

// The source path only supplies the name stream.bin for the chunks; no such file is created, since
// the bytes come from standard input. The chunk size is given in bytes here.
SplitRequest StreamRequest(const TempDir& dir, std::int64_t chunkBytes) {
    SplitRequest request = SplitOf(dir.file("out/stream.bin"), dir.file("out"));
    request.standardInput = true;
    request.chunkBytes = chunkBytes;
    return request;
}

} // namespace

TEST(SplitOfStandardInput, ChunksAreNamedAfterTheRequestAndEachHasItsOwnRange) {
    TempDir dir;
    WriteFile(dir.file("in.bin"), Pattern(100000));
    // Declared after dir, so it is destroyed first and standard input is back in place before the
    // folder goes.
    StandardInputFrom input(dir.file("in.bin"));
    RecordingHost host;
    const auto result = SplitFile(StreamRequest(dir, 32768), host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(result.totalBytes, 100000);
    EXPECT_EQ(ListFolder(dir.file("out")),
              (std::vector<std::string>{"stream.bin.001", "stream.bin.002", "stream.bin.003", "stream.bin.004"}));
    EXPECT_EQ(fs::file_size(dir.file("out/stream.bin.004")), 100000u - 3 * 32768);
    // The percentage relates to a full chunk of 32,768 bytes, not to the 1,696 bytes this last one
    // gets. Its two blocks count as whole ones: 1024 / 32768 is 3.1% and 2048 / 32768 is 6.25%,
    // whereas the real 1,696 bytes would show as 5.
    EXPECT_EQ(host.percentsOf("Creating file #4 ("), (std::vector<int>{0, 3, 6}));
}

#endif
