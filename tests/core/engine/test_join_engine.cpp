/*
 * Joins small series of chunks in a temporary folder and compares the outcome, the files left on
 * disk and the texts shown to the user with fixed expectations. MakeSeries writes the chunks and
 * returns their contents strung together, JoinFiles works on them, and a RecordingHost keeps the
 * statuses and messages it is given. The same host steers a run, so its hooks for answering and
 * cancelling have to be set before JoinFiles is called. Rules with several variants sit in tables
 * whose rows become separate parameterised tests, each with its own folder and host.
 */
#include "CaseNames.h"
#include "Error.h"
#include "TestSupport.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "formats/BatchScript.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

// The output folder is only named here, not created. Tests that put an older file into it, or look
// inside it after a failed join, create it first; the others leave that to the join.
JoinRequest Request(const TempDir& dir, const std::string& firstChunk, bool deleteChunks = false) {
    return {dir.file(firstChunk), dir.file("out"), deleteChunks};
}

} // namespace

TEST(JoinFiles, BlockPercentagesOfOneChunk) {
    struct Case {
        std::size_t size;
        std::vector<int> percents;
        std::string kb;
    };
    // The percentages fit steps of 2048 bytes: 2048 of 4096 is 50, and 2048 of 3000 is 68.3, cut
    // to 68. The size is shown in whole KB, where 3000 / 1024 = 2.93 becomes 3.
    for (const auto& c : {Case{4096, {0, 50, 100}, "4"}, Case{3000, {0, 68, 100}, "3"}}) {
        TempDir dir;
        // The second chunk of 10 bytes is needed because a series of one chunk is aborted; the
        // checks look at chunk 1 alone.
        MakeSeries(dir.path(), "d.zip", {c.size, 10});
        RecordingHost host;
        JoinFiles(Request(dir, "d.zip.001"), host);
        EXPECT_EQ(host.percentsOf("Joining file #1 ("), c.percents) << c.size;
        EXPECT_EQ(host.statusesStartingWith("Joining file #1 (").front(), "Joining file #1 (0% of " + c.kb + " KB)...");
    }
}

TEST(JoinFiles, JoinsThreeChunksAndReportsTheSize) {
    TempDir dir;
    // 706 + 706 + 28 KB add up to the 1,440 KB of the message.
    const auto all = MakeSeries(dir.path(), "data.zip", {706 * 1024, 706 * 1024, 28 * 1024});
    RecordingHost host;
    const auto result = JoinFiles(Request(dir, "data.zip.001"), host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(ReadFile(dir.file("out/data.zip")), all);
    // Reading messages[0] of an empty list would be undefined behaviour, so the count is asserted
    // and ends the test here if it is wrong.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Joining files is IsCompletedd.\rFile \"data.zip\" is rejoined from 3 files in size 1,440 KB.");
    EXPECT_EQ(host.messages[0].caption, "Information");
    EXPECT_EQ(host.statuses.back(), "Done");
    // Comparing the whole listing also shows that no temporary file stays beside the joined one.
    EXPECT_EQ(ListFolder(dir.file("out")), std::vector<std::string>{"data.zip"});
}

namespace {

// Which chunks a join takes, from the chunks present and the one picked.
struct SeriesRule {
    const char* what;
    // Suffixes in the order the join must take them, because the expected content is built in this
    // order. "10" therefore follows "9", where sorting by text would put it right after "1".
    std::vector<std::string> present;
    // Need not be the first chunk: with m.avi.005 picked, the join still starts at 001 and takes
    // all 5.
    std::string picked;
    std::string output;
    std::size_t joined; // how many of `present` from the front are joined
};

// In the last row 003 is missing, and "4" without leading zeros does not count as a later chunk of
// a three-digit series, so the join completes with two chunks.
const SeriesRule SeriesRules[] = {
    {"numbering from zero", {"000", "001", "002"}, "m.avi.000", "m.avi", 3},
    {"plain numbers", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "m.avi.1", "m.avi", 10},
    {"the picked number is not used", {"001", "002", "003", "004", "005"}, "m.avi.005", "m.avi", 5},
    // (a gap with chunks of the series above it is refused: see test_whole_series.cpp)
    {"a gap ends the series when none of it follows", {"001", "002", "4"}, "m.avi.001", "m.avi", 2},
};

class JoinSeries : public testing::TestWithParam<SeriesRule> {};

} // namespace

TEST_P(JoinSeries, JoinsTheChunksOfTheSeries) {
    const SeriesRule& c = GetParam();
    TempDir dir;
    const auto all = MakeSeries(dir.path(), "m.avi", std::vector<std::size_t>(c.present.size(), 3000), c.present);
    RecordingHost host;
    const auto result = JoinFiles(Request(dir, c.picked), host);
    EXPECT_EQ(result.chunks, static_cast<std::int64_t>(c.joined));
    // With 3000 bytes a chunk, 2 joined out of 3 present means the first 6000 of 9000 bytes.
    EXPECT_EQ(ReadFile(dir.file("out/" + c.output)), all.substr(0, 3000 * c.joined));
}

INSTANTIATE_TEST_SUITE_P(JoinFiles, JoinSeries, testing::ValuesIn(SeriesRules), NameByWhat());

TEST(JoinFiles, ThousandChunksGoOnWithFourDigits) {
    TempDir dir;
    // The number after x.999 is x.1000, so a join that looked for exactly three digits would stop
    // two chunks early.
    const auto all = MakeSeries(dir.path(), "x", std::vector<std::size_t>(1001, 3)); // x.001 to x.1001
    RecordingHost host;
    EXPECT_EQ(JoinFiles(Request(dir, "x.001"), host).chunks, 1001);
    EXPECT_EQ(ReadFile(dir.file("out/x")), all);
}

TEST(JoinFiles, DeletesExactlyTheJoinedChunks) {
    TempDir dir;
    // d.4 lies behind a gap and is not joined. Deleting whatever starts with "d." would lose data
    // that the 20-byte output does not hold.
    MakeSeries(dir.path(), "d", {10, 10, 10}, {"001", "002", "4"});
    RecordingHost host;
    JoinFiles(Request(dir, "d.001", true), host);
    EXPECT_FALSE(fs::exists(dir.file("d.001")));
    EXPECT_FALSE(fs::exists(dir.file("d.002")));
    EXPECT_TRUE(fs::exists(dir.file("d.4")));
    EXPECT_EQ(fs::file_size(dir.file("out/d")), 20u);
}

namespace {

// One chunk (aborted), no chunk at all (not found), cancel in chunk 3: the
// file already at the output path stays, the chunks stay, no temporary file
// is left.
struct KeepingOutcome {
    const char* what;
    // "002" alone counts as not found: the join looks for the start of the series whichever number
    // was picked.
    std::vector<std::string> present;
    // Tied to the 5000-byte chunks the test makes: another chunk size can move the same call into
    // a different chunk.
    int cancelAtCall; // 0: never
    RunOutcome outcome;
    // Only a part of the text, since the message for a chunk that is not found also names a path
    // in the temporary folder.
    std::string message;
};

const KeepingOutcome KeepingOutcomes[] = {
    {"aborted", {"001"}, 0, RunOutcome::Aborted, "Only found 1 chunk file. Joining process is aborted."},
    {"not found", {"002"}, 0, RunOutcome::NotFound, "not found. Joining process is aborted."},
    {"cancelled", {"001", "002", "003"}, 2 * 5 + 2, RunOutcome::Cancelled, "Joining process was cancelled."},
};

// Each outcome with and without a file at the output path before.
class OutcomesThatKeepAnExistingOutput : public testing::TestWithParam<std::tuple<KeepingOutcome, bool>> {};

// gtest needs a different name for each test of a suite, so the suffix keeps the two runs of one
// row apart.
std::string KeepingOutcomeName(const testing::TestParamInfo<std::tuple<KeepingOutcome, bool>>& info) {
    return CaseName(std::get<0>(info.param).what) + (std::get<1>(info.param) ? "OverAFile" : "");
}

} // namespace

TEST_P(OutcomesThatKeepAnExistingOutput, LeaveItUntouched) {
    const auto& [c, existing] = GetParam();
    TempDir dir;
    MakeSeries(dir.path(), "d", std::vector<std::size_t>(c.present.size(), 5000), c.present);
    fs::create_directory(dir.file("out"));
    if (existing)
        WriteFile(dir.file("out/d"), "the original");
    RecordingHost host;
    host.onProcessEvents = AtCall(c.cancelAtCall, [&] { host.cancel = true; });
    // Deletion is asked for, so finding the chunks afterwards shows that it waits for a successful
    // join.
    const auto result = JoinFiles(Request(dir, "d." + c.present.front(), true), host);
    EXPECT_EQ(result.outcome, c.outcome);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(c.message), std::string::npos) << host.messages[0].text;
    EXPECT_EQ(host.messages[0].caption, "Error");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    if (existing)
        EXPECT_EQ(ReadFile(dir.file("out/d")), "the original");
    else
        EXPECT_FALSE(fs::exists(dir.file("out/d")));
    for (const auto& s : c.present)
        EXPECT_TRUE(fs::exists(dir.file("d." + s)));
    EXPECT_FALSE(HasTemporaryFile(dir.file("out")));
}

INSTANTIATE_TEST_SUITE_P(JoinFiles, OutcomesThatKeepAnExistingOutput,
                         testing::Combine(testing::ValuesIn(KeepingOutcomes), testing::Bool()), KeepingOutcomeName);

TEST(JoinFiles, SuccessReplacesAnExistingOutput) {
    TempDir dir;
    const auto all = MakeSeries(dir.path(), "d", {100, 100});
    fs::create_directory(dir.file("out"));
    WriteFile(dir.file("out/d"), "an older, longer file than the joined one......................"
                                 "........................................................................"
                                 "........................................................................");
    RecordingHost host;
    JoinFiles(Request(dir, "d.001"), host);
    // The whole content is compared because writing over a longer file without cutting it would
    // leave the old tail behind the joined data.
    EXPECT_EQ(ReadFile(dir.file("out/d")), all);
}

namespace {

// A chunk that exists but cannot be opened (UnopenableFile).
enum class Kept { Nothing, FirstChunk, TheOriginal };

struct ChunkError {
    const char* what;
    std::size_t failingChunk; // 1-based
    bool existing;
    Kept output; // what the output path holds afterwards
};

const ChunkError ChunkErrors[] = {
    {"first chunk", 1, false, Kept::Nothing},                 // nothing is kept
    {"later chunk", 2, false, Kept::FirstChunk},              // no file before: the partial output is kept
    {"later chunk, over a file", 2, true, Kept::TheOriginal}, // a file before: it stays as it was
};

class ErrorsInAChunk : public testing::TestWithParam<ChunkError> {};

} // namespace

TEST_P(ErrorsInAChunk, KeepEveryChunkAndNoTemporaryFile) {
    const ChunkError& c = GetParam();
    TempDir dir;
    const auto all = MakeSeries(dir.path(), "d", {3000, 3000, 3000});
    const auto failing = dir.file("d.00" + std::to_string(c.failingChunk));
    // The real chunk has to go first, as UnopenableFile takes its place at the same path. It is
    // declared after dir and so is released before the folder is cleaned up.
    fs::remove(failing);
    const UnopenableFile unopenable(failing);
    fs::create_directory(dir.file("out"));
    if (c.existing)
        WriteFile(dir.file("out/d"), "the original");
    RecordingHost host;
    // A chunk that cannot be opened ends the join with an exception and not with a message, hence
    // the empty message list below.
    EXPECT_THROW(JoinFiles(Request(dir, "d.001", true), host), Error);
    switch (c.output) {
    case Kept::Nothing: EXPECT_FALSE(fs::exists(dir.file("out/d"))); break;
    case Kept::FirstChunk: EXPECT_EQ(ReadFile(dir.file("out/d")), all.substr(0, 3000)); break;
    case Kept::TheOriginal: EXPECT_EQ(ReadFile(dir.file("out/d")), "the original"); break;
    }
    EXPECT_FALSE(HasTemporaryFile(dir.file("out")));
    // In the rows that fail at chunk 2, d.001 was already copied in full, and it still stays
    // although deletion was requested.
    EXPECT_TRUE(fs::exists(dir.file("d.001")));
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(JoinFiles, ErrorsInAChunk, testing::ValuesIn(ChunkErrors), NameByWhat());

TEST(JoinFiles, FloppyPromptsIncludingTheOneAfterTheLastChunk) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder named a: stands for drive A: here, and Windows has no such folder";
#endif
    for (auto lastAnswer : {MessageAnswer::Ok, MessageAnswer::Cancel}) {
        SCOPED_TRACE(lastAnswer == MessageAnswer::Ok ? "OK at the last prompt" : "Cancel at the last prompt");
        TempDir dir;
        fs::create_directory(dir.file("a:"));
        const auto all = MakeSeries(dir.path(), "a:/x.zip", {100, 100});
        const auto cwd = fs::current_path();
        // The path must begin with "a:" to be taken for a drive, so it is relative and resolves
        // only from inside the temporary folder.
        fs::current_path(dir.path());
        RecordingHost host;
        // Only the prompt for chunk 3 gets the varying answer; the prompts for the two real chunks
        // are confirmed so that the join reaches it.
        host.answer = [&](const ShownMessage& m) {
            return m.text.find("x.zip.003") != std::string::npos ? lastAnswer : MessageAnswer::Ok;
        };
        const auto result = JoinFiles({"a:/x.zip.001", dir.file("out"), false}, host);
        // Restored before the first ASSERT, which can leave the test early and would keep later
        // tests in a folder that is gone.
        fs::current_path(cwd);
        ASSERT_GE(host.messages.size(), 3u);
        EXPECT_EQ(host.messages[0].text, "Insert next floppy disk containing \"x.zip.001\" into drive A.");
        EXPECT_EQ(host.messages[0].caption, "Next File");
        // Only two chunks exist, but a missing chunk may be on the next disk, so the join asks for
        // a third. OK with no such chunk there ends the series; Cancel gives up the whole join,
        // even with both chunks read.
        EXPECT_EQ(host.messages[2].text, "Insert next floppy disk containing \"x.zip.003\" into drive A.");
        if (lastAnswer == MessageAnswer::Ok) {
            EXPECT_EQ(result.outcome, RunOutcome::Completed);
            EXPECT_EQ(ReadFile(dir.file("out/x.zip")), all);
        } else {
            EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
            EXPECT_FALSE(fs::exists(dir.file("out/x.zip")));
        }
    }
}

// A CR in a name is not the line break of the message, and a NUL does not
// end it: both front ends show the name's control characters escaped.
TEST(JoinMessages, ShowControlCharactersInNamesEscaped) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names hold no control characters";
#else
    TempDir dir;
    MakeSeries(dir.path(), "a\rb\x1b.bin", {3000, 100});
    RecordingHost host;
    JoinFiles({dir.file("a\rb\x1b.bin.001"), dir.file("out")}, host);
    ASSERT_EQ(host.messages.size(), 1u);
    // 3000 + 100 bytes are 3.03 KB, shown as 3. The \r after the first sentence is the message's
    // own and stays raw, while the one in the name appears as a backslash and a letter, and the
    // escape character as octal \033.
    EXPECT_EQ(host.messages[0].text,
              "Joining files is IsCompletedd.\rFile \"a\\rb\\033.bin\" is rejoined from 2 files in size 3 KB.");
    RecordingHost none;
    JoinFiles({dir.file("no\nsuch.bin.001"), dir.file("out")}, none);
    ASSERT_EQ(none.messages.size(), 1u);
    EXPECT_EQ(none.messages[0].text,
              "Chunk file \"" + dir.file("no\\nsuch.bin.001") + "\" not found. Joining process is aborted.");
#endif
}
