#pragma once

#include "engine/EngineHost.h"
#include "text/Status.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tolvar::cli {

struct HostStreams {
    std::FILE* out = stdout; // results
    std::FILE* err = stderr; // errors, prompts and the progress line
    std::FILE* in = stdin;   // answers to prompts
};

struct HostOptions {
    bool showProgress = false; // draw the progress line on `err`
    bool assumeYes = false;    // answer every prompt with OK (or Yes)
    bool quiet = false;        // show outcome messages only when they are errors
    std::string thousandsSeparator = ",";
    // Raised by a signal handler; once raised, the run stays cancelled.
    const volatile std::sig_atomic_t* cancelRequest = nullptr;
};

// The engines' window onto a terminal. Outcome messages become lines on the
// output (information) or on the error stream (errors); a prompt with OK and
// Cancel is asked on the error stream and answered from the input. While a
// run goes on, one status line is redrawn in place on the error stream.
class TerminalHost final : public EngineHost {
public:
    TerminalHost(HostStreams streams, HostOptions options);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Removes the progress line, if one is shown.
    void clearProgress();

    void setStatus(const Status& status) override;
    void repaintStatus() override;
    void setProgress(const Progress& progress) override;
    void processEvents() override;
    bool cancelRequested() const override;
    MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::string thousandsSeparator() const override { return options_.thousandsSeparator; }

private:
    using Clock = std::chrono::steady_clock;

    void drawProgress();
    std::string progressLine() const;
    void report(const std::string& text, MessageIcon icon);
    MessageAnswer askOkCancel(const std::string& text);
    MessageAnswer askYesNo(const std::string& text);

    HostStreams streams_;
    HostOptions options_;
    Status status_;
    Progress progress_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point nextDraw_ = started_;
    static constexpr int BlocksPerClockCheck = 16;
    int blocksSinceClock_ = BlocksPerClockCheck - 1; // the first block looks at once
    std::size_t shownColumns_ = 0;                   // width of the line on screen; 0: none
};

} // namespace tolvar::cli
