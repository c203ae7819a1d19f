#pragma once

#include "engine/EngineHost.h"
#include "text/Status.h"

#include <chrono>
#include <optional>
#include <string>

namespace tolvar::app {

class ProgressView;

// The host of one split or join run: what its progress window shows and when,
// the cancel request and its confirmation. The engines write to it before
// every block and let it handle input after every block; to keep that cheap
// it only stores what they write, and draws and lets the view handle input at
// most every PumpIntervalMs, which still answers Cancel at once for a person.
//
// Every request to close the progress window (Cancel, Enter, Escape, the
// close box) goes through closeRequested(): "Cancel process?"; Yes asks the
// run to stop and lets the window hide, and the engine keeps writing to it
// until it next polls.
class RunProgress : public EngineHost {
public:
    static constexpr int PumpIntervalMs = 20;

    // The questions and the engines' messages go through `view`.
    RunProgress(ProgressView& view, std::string thousandsSeparator);

    // The program itself is closing the window: no question any more.
    void markFinished() { finished_ = true; }
    // The user asks to close the progress window; true when it may close
    // (hide): the run is finished, or the user confirmed the cancel.
    bool closeRequested();
    // The program is being ended: the run stops at its next poll as after a
    // confirmed Cancel, without the question, and shows no more boxes (each
    // takes the answer that does not go on); the window hides.
    void cancelQuietly();

    // EngineHost
    void setStatus(const Status& status) override;
    void repaintStatus() override;
    void setProgress(const Progress& progress) override;
    void processEvents() override;
    bool cancelRequested() const override;
    MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::string thousandsSeparator() const override;

    // Brings the status line and the bar up to date with what was stored.
    void refresh();

protected:
    // Every time the engine lets input be handled, before anything else.
    virtual void beforeEvents() {}

private:
    ProgressView& view_;
    const std::string thousandsSeparator_;
    bool finished_ = false;
    bool cancelRequested_ = false;
    bool quiet_ = false;
    Progress progress_;
    std::optional<Status> status_; // until set the window's first text stays
    std::string shownStatus_;
    std::optional<std::chrono::steady_clock::time_point> lastPump_;
    static constexpr int BlocksPerClockCheck = 16;
    int blocksSinceClock_ = BlocksPerClockCheck - 1; // the first block looks at once
};

// The bar of a progress window counts in int: a range beyond it is shown in
// proportion, and an empty range as an empty bar (never "busy").
struct BarSteps {
    int position;
    int maximum;
};
BarSteps BarStepsOf(const Progress& progress);

} // namespace tolvar::app
