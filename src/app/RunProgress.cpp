#include "RunProgress.h"

#include "MainView.h"
#include "text/Messages.h"

#include <limits>
#include <utility>

namespace tolvar::app {

namespace {

// A bar of this many steps shows a range beyond int in proportion.
constexpr std::int64_t ProportionalSteps = 1 << 30;

} // namespace

BarSteps BarStepsOf(const Progress& progress) {
    const std::int64_t max = progress.maximum;
    const std::int64_t pos = progress.position;
    if (max <= 0)
        return {0, 1};
    if (max <= std::numeric_limits<int>::max())
        return {static_cast<int>(pos), static_cast<int>(max)};
    return {static_cast<int>(static_cast<double>(pos) / static_cast<double>(max) * ProportionalSteps),
            static_cast<int>(ProportionalSteps)};
}

RunProgress::RunProgress(ProgressView& view, std::string thousandsSeparator)
    : view_(view), thousandsSeparator_(std::move(thousandsSeparator)) {}

bool RunProgress::closeRequested() {
    if (finished_)
        return true;
    const MessageAnswer answer = view_.ask({messages::ConfirmCancel, messages::ConfirmCaption, MessageIcon::Question,
                                            MessageButtons::YesNo, MessageAnswer::No});
    if (answer != MessageAnswer::Yes)
        return false;
    cancelRequested_ = true;
    return true;
}

void RunProgress::cancelQuietly() {
    cancelRequested_ = true;
    quiet_ = true;
    view_.hideWindow();
}

void RunProgress::setStatus(const Status& status) {
    status_ = status;
}

void RunProgress::repaintStatus() {
    refresh();
    view_.drawStatusNow();
}

void RunProgress::setProgress(const Progress& progress) {
    progress_ = progress;
}

void RunProgress::processEvents() {
    beforeEvents();
    // Reading the clock costs more than a block's bookkeeping: look at it only
    // every few blocks (a few KiB, far below what a person can notice).
    if (++blocksSinceClock_ < BlocksPerClockCheck)
        return;
    blocksSinceClock_ = 0;
    using namespace std::chrono;
    if (lastPump_ && steady_clock::now() - *lastPump_ < milliseconds(PumpIntervalMs))
        return;
    refresh();
    view_.handleInput();
    lastPump_ = steady_clock::now(); // time spent in a question box does not count
}

bool RunProgress::cancelRequested() const {
    return cancelRequested_;
}

MessageAnswer RunProgress::showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                       MessageButtons buttons) {
    if (quiet_) {
        switch (buttons) {
        case MessageButtons::OkCancel: return MessageAnswer::Cancel;
        case MessageButtons::YesNo: return MessageAnswer::No;
        case MessageButtons::Ok: break;
        }
        return MessageAnswer::Ok;
    }
    refresh(); // the box shows over the final state
    return view_.ask({text, caption, icon, buttons});
}

std::string RunProgress::thousandsSeparator() const {
    return thousandsSeparator_;
}

void RunProgress::refresh() {
    if (status_) {
        std::string text = status_->format(thousandsSeparator_);
        if (text != shownStatus_) {
            view_.showStatus(text);
            shownStatus_ = std::move(text);
        }
    }
    const BarSteps bar = BarStepsOf(progress_);
    view_.showBar(bar.position, bar.maximum);
}

} // namespace tolvar::app
