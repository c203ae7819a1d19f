/*
 * Checks the numbers and texts a run shows its user: the bar's range and percentage, the status
 * lines, and the state EngineRun reports to its host. ProgressRange and Status are tested alone
 * with fixed values. The EngineRun tests use a RecordingHost, which holds the cancel flag and the
 * last progress, and the last one copies two real files through a CopyStream to see bar and byte
 * count move apart.
 */
#include "Error.h"
#include "TestSupport.h"
#include "engine/EngineRun.h"
#include "rules/ProgressRange.h"
#include "text/Status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace tolvar;
using namespace tolvar::test;

TEST(ProgressRange, StartsAtZeroOfHundred) {
    const ProgressRange bar;
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(bar.percent(), 0);
}

TEST(ProgressRange, PositionIsClamped) {
    ProgressRange bar;
    bar.setMaximum(2500);
    bar.setPosition(1024);
    EXPECT_EQ(bar.position(), 1024);
    bar.setPosition(bar.position() + 2048); // a block past the end leaves the bar full
    EXPECT_EQ(bar.position(), 2500);
    bar.setPosition(-1);
    EXPECT_EQ(bar.position(), 0);
}

// The refusal must come before any field changes, so the old maximum and position are checked
// again after the exception.
TEST(ProgressRange, NegativeMaximumIsRefusedAndChangesNothing) {
    ProgressRange bar;
    bar.setMaximum(4096);
    bar.setPosition(2048);
    try {
        bar.setMaximum(-1);
        FAIL() << "a negative maximum was accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "TProgressBar property out of range");
    }
    EXPECT_EQ(bar.maximum(), 4096);
    EXPECT_EQ(bar.position(), 2048);
}

TEST(ProgressRange, ZeroMaximumKeepsTheBarEmpty) {
    ProgressRange bar;
    bar.setPosition(50);
    // Lowering the maximum to 0 pulls the 50 down at once; after that any position is held at 0
    // and the percentage is 0 rather than a division by zero.
    bar.setMaximum(0);
    EXPECT_EQ(bar.position(), 0);
    bar.setPosition(1024);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(bar.percent(), 0);
}

TEST(ProgressRange, LoweringTheMaximumPullsThePositionIn) {
    ProgressRange bar;
    bar.setMaximum(10000);
    bar.setPosition(9000);
    bar.setMaximum(4096);
    EXPECT_EQ(bar.position(), 4096);
}

TEST(ProgressRange, PercentIsWholeAndRoundsDown) {
    ProgressRange bar;
    bar.setMaximum(2500);
    // 1024 of 2500 is 40.96 % and 2048 is 81.92 %, both cut down. 2499 stays at 99, so 100 appears
    // only at the real end.
    for (auto [pos, pct] : {std::pair<std::int64_t, int>{0, 0}, {1024, 40}, {2048, 81}, {2500, 100}, {2499, 99}}) {
        bar.setPosition(pos);
        EXPECT_EQ(bar.percent(), pct) << pos;
    }
}

TEST(ProgressRange, PercentOfHugeFilesDoesNotOverflow) {
    // Multiplying this position by 100 would overflow 64 bits, so the percentage has to be found
    // another way.
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    ProgressRange bar;
    bar.setMaximum(top);
    bar.setPosition(top);
    EXPECT_EQ(bar.percent(), 100);
    bar.setPosition(top / 2);
    EXPECT_EQ(bar.percent(), 49); // top is odd: just under one half
    bar.setPosition(top / 2 + 1);
    EXPECT_EQ(bar.percent(), 50);
    bar.setPosition(top - 1);
    EXPECT_EQ(bar.percent(), 99);

    // Exactly 40 % of a maximum divisible by 100, past the direct formula.
    const std::int64_t max = 1000000000000000000; // 10^18
    bar.setMaximum(max);
    // Dividing first is exact, because the maximum is a multiple of 100, and keeps this product in
    // range. One byte less must already drop to 39.
    bar.setPosition(max / 100 * 40);
    EXPECT_EQ(bar.percent(), 40);
    bar.setPosition(max / 100 * 40 - 1);
    EXPECT_EQ(bar.percent(), 39);

    // 5 GiB, an ordinary large file.
    bar.setMaximum(std::int64_t{5} << 30);
    bar.setPosition(std::int64_t{4} << 30);
    EXPECT_EQ(bar.percent(), 80);
}

TEST(Status, Texts) {
    EXPECT_EQ(Status::plain("Done").format(","), "Done");
    EXPECT_EQ(Status::plain("Cancelled").format(","), "Cancelled");

    // One object serves all the texts below; a field not set again keeps its value from the block
    // before.
    Status s;
    s.kind = Status::Kind::CreatingFile;
    s.number = 3;
    EXPECT_EQ(s.format(","), "Creating file #3...");

    s.kind = Status::Kind::CreatingFileBlock;
    s.number = 1;
    s.position = 1000;
    s.maxBytes = 2500;
    // 1000 of 2500 bytes is 40 %, and 2500 / 1024 = 2.44 is shown as 2 KB.
    EXPECT_EQ(s.format(","), "Creating file #1 (40% of 2 KB)...");

    s.kind = Status::Kind::JoiningFile;
    s.number = 12;
    EXPECT_EQ(s.format(","), "Joining file #12...");

    s.kind = Status::Kind::JoiningFileBlock;
    s.number = 2;
    s.maxBytes = 1413 * 1024;
    s.position = s.maxBytes;
    EXPECT_EQ(s.format(","), "Joining file #2 (100% of 1,413 KB)...");
    EXPECT_EQ(s.format("."), "Joining file #2 (100% of 1.413 KB)...");

    s.kind = Status::Kind::CreatingFileBlock;
    // The separator goes into the size but not into the file number, which stays "65535".
    s.number = 65535;
    s.position = 0;
    s.maxBytes = std::int64_t{5} << 30; // a 5 GiB source
    EXPECT_EQ(s.format(","), "Creating file #65535 (0% of 5,242,880 KB)...");

    // Sizes are rounded to the nearest KB, and 511 bytes lie just under half of one.
    s.maxBytes = 511;
    EXPECT_EQ(s.format(","), "Creating file #65535 (0% of 0 KB)...");
}

// A prompt's answer and the host's cancel flag are separate: a later OK takes back an earlier
// Cancel at a prompt, but not the host's request.
TEST(EngineRun, ACancelRequestCannotBeUndoneByAPrompt) {
    RecordingHost host;
    EngineRun run(host, -1);
    EXPECT_FALSE(run.cancelled());
    run.setPromptAnswer(false); // Cancel at a disk prompt
    EXPECT_TRUE(run.cancelled());
    run.setPromptAnswer(true); // OK at the next
    EXPECT_FALSE(run.cancelled());
    host.cancel = true; // Cancel pressed, or Ctrl-C
    EXPECT_TRUE(run.cancelled());
    run.setPromptAnswer(true);
    EXPECT_TRUE(run.cancelled()) << "the request still stands";
}

TEST(EngineRun, RunBytesGoOnAcrossRanges) {
    // A join's bar starts again with every chunk; the run's byte count, which
    // the command line's rate and time left use, does not.
    TempDir dir;
    WriteFile(dir.file("a"), Pattern(3000));
    WriteFile(dir.file("b"), Pattern(5000));
    RecordingHost host;
    // The total of both inputs, 3000 and 5000 bytes.
    EngineRun run(host, 8000);
    OutputFile output(dir.file("out"));
    CopyStream stream;
    stream.setOutput(&output);
    std::int64_t chunk = 0;
    for (const char* name : {"a", "b"}) {
        InputFile input(dir.file(name));
        // The chunk number is raised inside this call, and copyBlocks below uses the new value.
        run.startRange(input.sizeAtOpen(), ++chunk);
        EXPECT_EQ(host.progress.position, 0);
        stream.setInput(input);
        run.copyBlocks(stream, Status::Kind::JoiningFileBlock, chunk, 2048, 1 << 20);
        // The input is let go before it goes out of scope at the end of this pass; the output
        // stays open for both.
        stream.endInput();
        EXPECT_EQ(host.progress.position, input.sizeAtOpen());
    }
    EXPECT_EQ(host.progress.runBytes, 8000);
    EXPECT_EQ(host.progress.runTotal, 8000);
    EXPECT_EQ(host.progress.chunk, 2);
    // The second chunk begins at 0 % again, and its 5000 bytes (4.88 KB) are rounded up to 5.
    EXPECT_EQ(host.statusesStartingWith("Joining file #2 (").front(), "Joining file #2 (0% of 5 KB)...");
}
