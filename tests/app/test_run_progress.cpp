// The progress window's logic: the cancel confirmation, a quiet cancel, the
// status line and the bar as the engines drive them.
#include "MainView.h"
#include "RunProgress.h"
#include "WindowTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvar::app {
namespace {

// Records what RunProgress asks of its view. Statuses and boxes are appended in the order they
// arrive, while showBar overwrites the last pair, so position and maximum show just the latest
// bar; -1 in both means that no bar has been sent yet.
class ProgressRecorder : public ProgressView {
public:
    std::vector<std::string> statuses;
    int position = -1;
    int maximum = -1;
    int drawn = 0;
    int inputs = 0;
    bool hidden = false;
    std::vector<Message> asked;
    // Returned for any box, whatever its buttons, so a test sets it before the call that may ask.
    MessageAnswer answer = MessageAnswer::No;

    void showStatus(const std::string& text) override { statuses.push_back(text); }
    void showBar(int newPosition, int newMaximum) override {
        position = newPosition;
        maximum = newMaximum;
    }
    void drawStatusNow() override { ++drawn; }
    void handleInput() override { ++inputs; }
    void hideWindow() override { hidden = true; }
    MessageAnswer ask(const Message& message) override {
        asked.push_back(message);
        return answer;
    }
};

// One close attempt: `finished` and `answer` are the state beforehand, `asked` and `mayClose` what
// must follow.
struct CloseCase {
    const char* what;
    bool finished;
    MessageAnswer answer;
    bool asked;
    bool mayClose;
};

class CloseRequest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseRequest, AsksBeforeCancelling) {
    const CloseCase& c = GetParam();
    ProgressRecorder view;
    view.answer = c.answer;
    RunProgress progress(view, ",");
    if (c.finished)
        progress.markFinished();
    EXPECT_EQ(progress.closeRequested(), c.mayClose);
    // Must be an ASSERT: with an empty list the reads of asked[0] below would go out of bounds.
    ASSERT_EQ(view.asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(view.asked[0].text, "Cancel process?");
        EXPECT_EQ(view.asked[0].caption, "Confirm");
        EXPECT_EQ(view.asked[0].icon, MessageIcon::Question);
        EXPECT_EQ(view.asked[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(view.asked[0].defaultAnswer, MessageAnswer::No);
    }
    // Closing a finished run is granted without counting as a cancel: the "finished" row has
    // mayClose true but expects false here, and "Yes" is the one row that expects true.
    EXPECT_EQ(progress.cancelRequested(), c.mayClose && !c.finished);
    EXPECT_FALSE(view.hidden); // the view hides itself once the close is granted
}

// The "finished" row keeps the answer No, so a close that did consult the view would be refused
// and fail.
INSTANTIATE_TEST_SUITE_P(Progress, CloseRequest,
                         testing::Values(CloseCase{"Yes", false, MessageAnswer::Yes, true, true},
                                         CloseCase{"No", false, MessageAnswer::No, true, false},
                                         CloseCase{"finished", true, MessageAnswer::No, false, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

// Ended from outside: no question, and every box takes the answer that goes
// no further.
TEST(Progress, QuietCancelAsksNothing) {
    ProgressRecorder view;
    // Yes is none of the answers expected below, so a box that did reach the view would give
    // itself away by its result as well as in `asked`.
    view.answer = MessageAnswer::Yes;
    RunProgress progress(view, ",");
    // Unlike closeRequested, this hides the window itself, since no close is under way in the view
    // that could do it.
    progress.cancelQuietly();
    EXPECT_TRUE(progress.cancelRequested());
    EXPECT_TRUE(view.hidden);
    EXPECT_EQ(progress.showMessage("Insert disk", "Next File", MessageIcon::Information, MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    EXPECT_EQ(progress.showMessage("Delete?", "Confirm", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);
    EXPECT_EQ(progress.showMessage("Done", "Information", MessageIcon::Information, MessageButtons::Ok),
              MessageAnswer::Ok);
    EXPECT_TRUE(view.asked.empty());
}

// An engine's box shows over the final state, and never cancels the run.
TEST(Progress, EngineMessagesGoToTheView) {
    ProgressRecorder view;
    view.answer = MessageAnswer::Cancel;
    RunProgress progress(view, ",");
    // No processEvents or repaintStatus follows, yet the view must have received this text once by
    // the time the box is answered.
    progress.setStatus(Status::plain("Done"));
    EXPECT_EQ(progress.showMessage("Insert disk #1\rthen OK.", "Information", MessageIcon::Information,
                                   MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_EQ(view.asked[0].text, "Insert disk #1\rthen OK.");
    // An OK/Cancel box defaults to OK, while the cancel question above defaults to No.
    EXPECT_EQ(view.asked[0].defaultAnswer, MessageAnswer::Ok);
    EXPECT_EQ(view.statuses, std::vector<std::string>{"Done"});
    // The Cancel answer goes back to the caller as a plain result; the cancel flag belongs to
    // closeRequested and cancelQuietly.
    EXPECT_FALSE(progress.cancelRequested());
}

struct BarCase {
    const char* what;
    std::int64_t position;
    std::int64_t maximum;
    int percent;
};

class Bar : public testing::TestWithParam<BarCase> {};

// The bar never shows "busy" and keeps ranges beyond int in proportion.
TEST_P(Bar, KeepsItsRange) {
    const BarCase& c = GetParam();
    // Just the first two numbers vary; the rest is fixed, with -1 as the total of the whole run,
    // meaning unknown.
    const BarSteps steps = BarStepsOf({c.position, c.maximum, 0, -1, 1});
    EXPECT_GT(steps.maximum, 0);
    // Adding 0.5 before the cast rounds to the nearest percent, so the small loss from scaling
    // large values down to int does not fail the case.
    EXPECT_EQ(static_cast<int>(100.0 * steps.position / steps.maximum + 0.5), c.percent);
}

// 3 << 30 is 3,221,225,472, above the int limit of 2,147,483,647, so both values must shrink by
// the same factor. With a maximum of 0 the bar must still get a positive maximum and stand at 0.
INSTANTIATE_TEST_SUITE_P(Progress, Bar,
                         testing::Values(BarCase{"inside", 2048, 4096, 50}, BarCase{"full", 4096, 4096, 100},
                                         BarCase{"zero_maximum", 0, 0, 0},
                                         BarCase{"three_GiB_full", std::int64_t{3} << 30, std::int64_t{3} << 30, 100},
                                         BarCase{"three_GiB_half", std::int64_t{3} << 29, std::int64_t{3} << 30, 50}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

// The status is kept as numbers and written out with the separator when
// drawn; a text already shown is not sent again; the first block always
// draws and handles input, the next fifteen never do.
TEST(Progress, StatusIsShownWhenDrawn) {
    for (const std::string separator : {",", "."}) {
        ProgressRecorder view;
        RunProgress progress(view, separator);
        EXPECT_EQ(progress.thousandsSeparator(), separator);
        // 40% of 1,446,912 bytes is 578,764.8, so 578,765 is the smallest whole count that reaches
        // 40%.
        progress.setStatus({Status::Kind::JoiningFileBlock, "", 2, 578765, 1413 * 1024});
        progress.setProgress({578765, 1413 * 1024, 578765, -1, 2});
        for (int block = 0; block < 16; ++block) // the 17th would look at the clock
            progress.processEvents();
        EXPECT_EQ(view.inputs, 1);
        ASSERT_EQ(view.statuses.size(), 1u);
        EXPECT_EQ(view.statuses[0], "Joining file #2 (40% of 1" + separator + "413 KB)...");
        // 1,446,912 fits into int, so the bar gets the byte counts unscaled.
        EXPECT_EQ(view.maximum, 1413 * 1024);
        EXPECT_EQ(view.position, 578765);
        progress.refresh();
        EXPECT_EQ(view.statuses.size(), 1u);
        progress.setStatus(Status::plain("Creating batch file..."));
        // Sends the new text without waiting for processEvents. The count of 1 below also shows
        // that neither the sixteen calls nor refresh used drawStatusNow.
        progress.repaintStatus();
        EXPECT_EQ(view.statuses.back(), "Creating batch file...");
        EXPECT_EQ(view.drawn, 1);
    }
}

TEST(Progress, CaptionsAndFirstStatus) {
    EXPECT_STREQ(texts::ProgressCaption, "Dialog");
    EXPECT_STREQ(texts::CancelButton, "Cancel");
}

} // namespace
} // namespace tolvar::app
