/*
 * Runs JoinFiles on real chunk files and checks what it leaves on disk, returns and tells the
 * user. The usual test writes a series into a fresh TempDir, passes a request with a
 * RecordingHost, then compares the file in "out" with the bytes MakeSeries returned. The host's
 * callbacks steer a run from inside: onProcessEvents raises the cancel flag at a chosen call, and
 * `answer` replies to prompts. Neighbouring chunks hold different bytes, so a wrong order or a
 * missing chunk shows in the comparison.
 */
#include "BatchScript.h"
#include "Error.h"
#include "JoinEngine.h"
#include "SplitEngine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tolvar;
using namespace tolvar::test;
namespace fs = std::filesystem;

namespace {

// Writes chunks `name`.<suffix> with the given sizes and returns their joined content.
std::string MakeSeries(const TempDir& dir, const std::string& name, const std::vector<std::string>& suffixes,
                       const std::vector<std::size_t>& sizes) {
    std::string all;
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        // Each chunk gets a seed of its own, from 7 on. `sizes` must be at least as long as
        // `suffixes`, as it is read without a range check.
        const auto data = Pattern(sizes[i], static_cast<unsigned>(i + 7));
        WriteFile(dir.file(name + "." + suffixes[i]), data);
        all += data;
    }
    return all;
}

// The output folder is only named here, not made; tests that do not create it count on JoinFiles
// to do so.
JoinRequest Request(const TempDir& dir, const std::string& firstChunk, bool deleteChunks = false) {
    return {dir.file(firstChunk), dir.file("out"), deleteChunks};
}

std::vector<int> Percents(const RecordingHost& host, const std::string& prefix) {
    std::vector<int> out;
    // The number after the first "(" is read up to the percent sign: "Joining file #1 (68% of 3
    // KB)..." gives 68.
    for (const auto& s : host.statusesStartingWith(prefix))
        out.push_back(std::stoi(s.substr(s.find('(') + 1)));
    return out;
}

bool HasTemporaryFile(const fs::path& folder) {
    for (const auto& name : ListFolder(folder))
        if (name.find(".tmp") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(JoinFiles, BlockPercentagesOfOneChunk) {
    struct Case {
        std::size_t size;
        std::vector<int> percents;
        std::string kb;
    };
    // The figures fit a report after every 2048 bytes: 2048 of 4096 is 50%, and 2048 of 3000 is
    // 68.27%, cut to 68. The size in the text is not cut: 3000 bytes are 2.93 KB and show as 3.
    for (const auto& c : {Case{4096, {0, 50, 100}, "4"}, Case{3000, {0, 68, 100}, "3"}}) {
        TempDir dir;
        // The second chunk is there only because a series of one chunk is aborted instead of
        // joined.
        MakeSeries(dir, "d.zip", {"001", "002"}, {c.size, 10});
        RecordingHost host;
        JoinFiles(Request(dir, "d.zip.001"), host);
        EXPECT_EQ(Percents(host, "Joining file #1 ("), c.percents) << c.size;
        EXPECT_EQ(host.statusesStartingWith("Joining file #1 (").front(), "Joining file #1 (0% of " + c.kb + " KB)...");
    }
}

TEST(JoinFiles, JoinsThreeChunksAndReportsTheSize) {
    TempDir dir;
    // 706 + 706 + 28 KB make the 1,440 KB in the message; the comma comes from the host's
    // thousandsSeparator.
    const auto all = MakeSeries(dir, "data.zip", {"001", "002", "003"}, {706 * 1024, 706 * 1024, 28 * 1024});
    RecordingHost host;
    const auto result = JoinFiles(Request(dir, "data.zip.001"), host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(ReadFile(dir.file("out/data.zip")), all);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Joining files is IsCompletedd.\rFile \"data.zip\" is rejoined from 3 files in size 1,440 KB.");
    EXPECT_EQ(host.messages[0].caption, "Information");
    EXPECT_EQ(host.statuses.back(), "Done");
    // The joined file must be the only entry, so a temporary file left behind under any name fails
    // here.
    EXPECT_EQ(ListFolder(dir.file("out")), std::vector<std::string>{"data.zip"});
}

TEST(JoinFiles, SeriesRules) {
    struct Case {
        std::vector<std::string> present;
        std::string picked;
        std::string output;
        std::size_t joined; // how many of `present` from the front are joined
    };
    // The suffixes stand in number order, which is the order expected in the output. A join in
    // name order would put "10" right after "1" and fail the comparison.
    const Case cases[] = {
        {{"000", "001", "002"}, "m.avi.000", "m.avi", 3},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "m.avi.1", "m.avi", 10},
        {{"001", "002", "003", "004", "005"}, "m.avi.005", "m.avi", 5}, // the picked number is not used
        {{"001", "002", "004"}, "m.avi.001", "m.avi", 2},               // a gap ends the series
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::vector<std::size_t> sizes(c.present.size(), 3000);
        const auto all = MakeSeries(dir, "m.avi", c.present, sizes);
        RecordingHost host;
        const auto result = JoinFiles(Request(dir, c.picked), host);
        EXPECT_EQ(result.chunks, static_cast<std::int64_t>(c.joined)) << c.picked;
        // Chunks of equal size let the expected output be cut from the front of `all`: with the
        // gap at 003, two chunks are joined and 6000 of the 9000 bytes are expected.
        EXPECT_EQ(ReadFile(dir.file("out/" + c.output)), all.substr(0, 3000 * c.joined)) << c.picked;
    }
}

TEST(JoinFiles, ThousandChunksGoOnWithFourDigits) {
    TempDir dir;
    std::vector<std::string> suffixes;
    // "%.3d" sets a minimum of three digits, so the names run from "999" to "1000" and the engine
    // has to follow that change of width.
    for (int k = 1; k <= 1001; ++k) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.3d", k);
        suffixes.push_back(buf);
    }
    const auto all = MakeSeries(dir, "x", suffixes, std::vector<std::size_t>(1001, 3));
    RecordingHost host;
    EXPECT_EQ(JoinFiles(Request(dir, "x.001"), host).chunks, 1001);
    EXPECT_EQ(ReadFile(dir.file("out/x")), all);
}

TEST(JoinFiles, DeletesExactlyTheJoinedChunks) {
    TempDir dir;
    // The missing 003 ends the series, so 004 is not joined and must survive the deletion. The
    // output is 10 + 10 = 20 bytes.
    MakeSeries(dir, "d", {"001", "002", "004"}, {10, 10, 10});
    RecordingHost host;
    JoinFiles(Request(dir, "d.001", true), host);
    EXPECT_FALSE(fs::exists(dir.file("d.001")));
    EXPECT_FALSE(fs::exists(dir.file("d.002")));
    EXPECT_TRUE(fs::exists(dir.file("d.004")));
    EXPECT_EQ(fs::file_size(dir.file("out/d")), 20u);
}

TEST(JoinFiles, OutcomesThatKeepAnExistingOutputUntouched) {
    // One chunk (aborted), no chunk at all (not found), cancel in chunk 3:
    // the file already at the output path stays, the chunks stay, no temporary file is left.
    struct Case {
        std::vector<std::string> present;
        int cancelAtCall; // 0: never
        RunOutcome outcome;
        std::string message;
    };
    // The cancelling call is number 12: the sum allows five processEvents calls for each of the
    // first two chunks and stops at the second call of the third. Another chunk size, or an engine
    // that calls the host more or less often, moves that point.
    const Case cases[] = {
        {{"001"}, 0, RunOutcome::Aborted, "Only found 1 chunk file. Joining process is aborted."},
        {{"002"}, 0, RunOutcome::NotFound, "not found. Joining process is aborted."},
        {{"001", "002", "003"}, 2 * 5 + 2, RunOutcome::Cancelled, "Joining process was cancelled."},
    };
    for (const auto& c : cases) {
        for (bool existing : {false, true}) {
            TempDir dir;
            MakeSeries(dir, "d", c.present, std::vector<std::size_t>(c.present.size(), 5000));
            fs::create_directory(dir.file("out"));
            if (existing)
                WriteFile(dir.file("out/d"), "the original");
            RecordingHost host;
            int calls = 0;
            host.onProcessEvents = [&](RecordingHost& h) {
                // The first call counts as 1, so a cancelAtCall of 0 matches none.
                if (++calls == c.cancelAtCall)
                    h.cancel = true;
            };
            // The request asks for the chunks to be deleted, so finding them all afterwards shows
            // that deletion depends on a completed join. The case with only 002 picks an existing
            // file and is still not found, since a series cannot start there.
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
    }
}

TEST(JoinFiles, SuccessReplacesAnExistingOutput) {
    TempDir dir;
    const auto all = MakeSeries(dir, "d", {"001", "002"}, {100, 100});
    fs::create_directory(dir.file("out"));
    // The old text is longer than the 200 joined bytes, so writing over it without cutting it off
    // would leave a tail that the comparison catches.
    WriteFile(dir.file("out/d"), "an older, longer file than the joined one......................"
                                 "........................................................................"
                                 "........................................................................");
    RecordingHost host;
    JoinFiles(Request(dir, "d.001"), host);
    EXPECT_EQ(ReadFile(dir.file("out/d")), all);
}

TEST(JoinFiles, ErrorsInTheFirstAndInALaterChunk) {
    // A named pipe exists as a file but cannot be read as a chunk.
    struct Case {
        std::size_t failingChunk; // 1-based
        bool existing;
        std::string expectedOutput; // "" = no file at the output path
    };
    // Seed 7 is k + 6 for k = 1, so these are the bytes the loop below writes to the first chunk.
    // Both must change together.
    const std::string chunk1 = Pattern(3000, 7);
    const Case cases[] = {
        {1, false, ""},            // error in the first chunk: nothing is kept
        {2, false, chunk1},        // later chunk, no file before: the partial output is kept
        {2, true, "the original"}, // later chunk, a file before: it stays as it was
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (std::size_t k = 1; k <= 3; ++k) {
            const auto path = dir.file("d.00" + std::to_string(k));
            if (k == c.failingChunk)
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else
                WriteFile(path, Pattern(3000, static_cast<unsigned>(k + 6)));
        }
        fs::create_directory(dir.file("out"));
        if (c.existing)
            WriteFile(dir.file("out/d"), "the original");
        RecordingHost host;
        // Deletion is asked for here too: d.001 must still exist even where it was read in full
        // before the error.
        EXPECT_THROW(JoinFiles(Request(dir, "d.001", true), host), Error);
        if (c.expectedOutput.empty())
            EXPECT_FALSE(fs::exists(dir.file("out/d")));
        else
            EXPECT_EQ(ReadFile(dir.file("out/d")), c.expectedOutput);
        EXPECT_FALSE(HasTemporaryFile(dir.file("out")));
        EXPECT_TRUE(fs::exists(dir.file("d.001")));
        // A read error reaches the caller as an exception alone, with no message box from the
        // engine.
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST(JoinFiles, FloppyPromptsIncludingTheOneAfterTheLastChunk) {
    for (auto lastAnswer : {MessageAnswer::Ok, MessageAnswer::Cancel}) {
        TempDir dir;
        // On POSIX "a:" is an ordinary folder name. With the TempDir as the working folder, the
        // relative path "a:/x.zip.001" reaches these files while it looks to the engine like a
        // floppy drive.
        fs::create_directory(dir.file("a:"));
        const auto all = MakeSeries(dir, "a:/x.zip", {"001", "002"}, {100, 100});
        const auto cwd = fs::current_path();
        fs::current_path(dir.path());
        RecordingHost host;
        // Only the prompt for 003, a chunk that does not exist, gets the answer under test. Ok
        // lets the engine look, find nothing and complete the join; Cancel gives up the whole run,
        // although both real chunks have been read by then.
        host.answer = [&](const ShownMessage& m) {
            return m.text.find("x.zip.003") != std::string::npos ? lastAnswer : MessageAnswer::Ok;
        };
        const auto result = JoinFiles({"a:/x.zip.001", dir.file("out"), false}, host);
        // The working folder belongs to the whole process. It is put back before the checks,
        // because a failing ASSERT leaves the test at once.
        fs::current_path(cwd);
        // messages[2] is read below, so a shorter list has to end the test here. The count is a
        // minimum, as a completed run shows its closing message as well.
        ASSERT_GE(host.messages.size(), 3u);
        EXPECT_EQ(host.messages[0].text, "Insert next floppy disk containing \"x.zip.001\" into drive A.");
        EXPECT_EQ(host.messages[0].caption, "Next File");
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
