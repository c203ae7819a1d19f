/*
 * Checks the functions that turn numbers into the pieces of a progress line (rate, percent, time
 * left) and cut a text to a column width; each takes its input as arguments, so no terminal is
 * needed.
 */
#include "ProgressText.h"

#include <gtest/gtest.h>

namespace {

using namespace tolvar::cli;

TEST(ProgressText, RateInBinaryUnits) {
    EXPECT_EQ(FormatRate(0), "0 KB/s");
    EXPECT_EQ(FormatRate(850 * 1024.0), "850 KB/s");
    EXPECT_EQ(FormatRate(999 * 1024.0), "999 KB/s");
    // The unit changes at 1000 KB and not at 1024, so the number never needs four digits here:
    // 1000 / 1024 is 0.98, shown as 1.0.
    EXPECT_EQ(FormatRate(1000 * 1024.0), "1.0 MB/s");
    EXPECT_EQ(FormatRate(12.34 * 1024 * 1024), "12.3 MB/s");
}

TEST(ProgressText, WholePercentRoundsDown) {
    EXPECT_EQ(WholePercent(0, 100), 0);
    EXPECT_EQ(WholePercent(1, 3), 33);
    EXPECT_EQ(WholePercent(99, 100), 99);
    EXPECT_EQ(WholePercent(100, 100), 100);
    // A total of zero gives 0 instead of a division by zero.
    EXPECT_EQ(WholePercent(5, 0), 0);
    EXPECT_EQ(WholePercent(std::int64_t{1} << 61, std::int64_t{1} << 62), 50); // times 100 passes 64 bits
}

TEST(ProgressText, TimeLeftRoundsUp) {
    EXPECT_EQ(FormatTimeLeft(0), "0:00 left");
    EXPECT_EQ(FormatTimeLeft(0.2), "0:01 left");
    EXPECT_EQ(FormatTimeLeft(59), "0:59 left");
    EXPECT_EQ(FormatTimeLeft(61), "1:01 left");
    EXPECT_EQ(FormatTimeLeft(3599), "59:59 left");
    EXPECT_EQ(FormatTimeLeft(3600), "1:00:00 left");
    // Hours run on past a day: 90,061 s is 25 h, 1 min and 1 s.
    EXPECT_EQ(FormatTimeLeft(90061), "25:01:01 left");
    EXPECT_EQ(FormatTimeLeft(-3), "0:00 left");
}

TEST(ProgressText, FitsIntoColumnsWithoutCuttingACharacter) {
    EXPECT_EQ(FitToColumns("Creating file #1...", 8), "Creating");
    EXPECT_EQ(FitToColumns("short", 80), "short");
    EXPECT_EQ(FitToColumns("", 0), "");
    // A narrow no-break space (three bytes) as the thousands separator.
    const std::string text = "1\u202F413 KB";
    // Ten bytes but eight columns. A cut at two columns therefore keeps four bytes, the digit and
    // the whole separator.
    EXPECT_EQ(DisplayColumns(text), 8u);
    EXPECT_EQ(FitToColumns(text, 2), "1\u202F");
    EXPECT_EQ(FitToColumns(text, 1), "1");
}

} // namespace
