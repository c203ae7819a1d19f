#include "TerminalHost.h"

#include "ProgressText.h"
#include "Terminal.h"
#include "text/TextRules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace tolvar::cli {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
// Before this much time has passed a measured rate says little.
constexpr auto RateSettleTime = std::chrono::milliseconds(250);

// Message texts break lines with a lone carriage return; any other control
// character, in a file name above all, is shown as an escape so that it
// cannot move the cursor or change the terminal's state.
std::string TerminalText(const std::string& text) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\r'); end != std::string::npos; end = text.find('\r', start)) {
        result += EscapeControlCharacters(std::string_view(text).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    return result + EscapeControlCharacters(std::string_view(text).substr(start));
}

// One line of input without its line end; nothing at the end of input, or
// when a signal interrupts the wait.
std::optional<std::string> ReadLine(std::FILE* in) {
    std::string line;
    for (;;) {
        const int c = std::fgetc(in);
        if (c == EOF) {
            std::clearerr(in);
            return std::nullopt;
        }
        if (c == '\n') {
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

} // namespace

TerminalHost::TerminalHost(HostStreams streams, HostOptions options)
    : streams_(streams), options_(std::move(options)) {}

TerminalHost::~TerminalHost() {
    clearProgress();
}

void TerminalHost::setStatus(const Status& status) {
    if (options_.showProgress) { // only the progress line shows it
        status_ = status;
    }
}

void TerminalHost::repaintStatus() {
    if (options_.showProgress) {
        drawProgress();
    }
}

void TerminalHost::setProgress(const Progress& progress) {
    progress_ = progress;
}

void TerminalHost::processEvents() {
    if (!options_.showProgress) {
        return;
    }
    // Reading the clock costs more than a block's bookkeeping: look at it only
    // every few blocks (a few KiB, far below what a person can notice).
    if (++blocksSinceClock_ < BlocksPerClockCheck) {
        return;
    }
    blocksSinceClock_ = 0;
    const Clock::time_point now = Clock::now();
    if (now >= nextDraw_) {
        nextDraw_ = now + RedrawInterval;
        drawProgress();
    }
}

bool TerminalHost::cancelRequested() const {
    return options_.cancelRequest != nullptr && *options_.cancelRequest != 0;
}

MessageAnswer TerminalHost::showMessage(const std::string& text, const std::string&, MessageIcon icon,
                                        MessageButtons buttons) {
    clearProgress();
    switch (buttons) {
    case MessageButtons::OkCancel: return askOkCancel(text);
    case MessageButtons::YesNo: return askYesNo(text);
    case MessageButtons::Ok: break;
    }
    report(text, icon);
    return MessageAnswer::Ok;
}

void TerminalHost::clearProgress() {
    if (shownColumns_ == 0) {
        return;
    }
    std::string blank(shownColumns_ + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    WriteText(streams_.err, blank);
    std::fflush(streams_.err);
    shownColumns_ = 0;
}

// The engine's status; while a join copies, the share of the whole join done
// (the status shows the chunk's), and while a stream is read, the bytes so
// far; then the rate and the time left.
std::string TerminalHost::progressLine() const {
    std::string line = status_.format(options_.thousandsSeparator);
    const std::int64_t done = progress_.runBytes;
    const std::int64_t total = progress_.runTotal;
    const bool copying =
        status_.kind == Status::Kind::JoiningFileBlock || status_.kind == Status::Kind::CreatingFileBlock;
    if (status_.kind == Status::Kind::JoiningFileBlock && total > 0 && done <= total) {
        line += "  " + std::to_string(WholePercent(done, total)) + "% in all";
    } else if (copying && total < 0) {
        line += "  " + FormatKB(done, options_.thousandsSeparator) + " KB in all";
    }
    const auto elapsed = Clock::now() - started_;
    if (elapsed < RateSettleTime || done <= 0) {
        return line;
    }
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double rate = static_cast<double>(done) / seconds;
    line += "  " + FormatRate(rate);
    if (total > 0 && done <= total) {
        line += "  " + FormatTimeLeft(static_cast<double>(total - done) / rate);
    }
    return line;
}

void TerminalHost::drawProgress() {
    // One column is kept free: writing into the last one wraps on some terminals.
    const std::size_t width = std::max<std::size_t>(TerminalColumns(streams_.err), 2) - 1;
    const std::string line = FitToColumns(progressLine(), width);
    const std::size_t columns = DisplayColumns(line);
    const std::size_t padding = shownColumns_ > columns ? shownColumns_ - columns : 0;
    WriteText(streams_.err, "\r" + line + std::string(padding, ' '));
    std::fflush(streams_.err);
    shownColumns_ = std::max(columns, shownColumns_);
}

void TerminalHost::report(const std::string& text, MessageIcon icon) {
    if (icon == MessageIcon::Error) {
        WriteText(streams_.err, "tolvar-split: " + TerminalText(text) + "\n");
        std::fflush(streams_.err);
    } else if (!options_.quiet) {
        WriteText(streams_.out, TerminalText(text) + "\n");
        std::fflush(streams_.out);
    }
}

MessageAnswer TerminalHost::askOkCancel(const std::string& text) {
    if (options_.assumeYes) {
        return MessageAnswer::Ok;
    }
    WriteText(streams_.err, TerminalText(text) + "\nPress Enter for OK, or type anything else and Enter to cancel: ");
    std::fflush(streams_.err);
    const std::optional<std::string> answer = ReadLine(streams_.in);
    if (!answer) {
        std::fputc('\n', streams_.err);
    }
    return answer && answer->empty() ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

MessageAnswer TerminalHost::askYesNo(const std::string& text) {
    if (options_.assumeYes) {
        return MessageAnswer::Yes;
    }
    WriteText(streams_.err, TerminalText(text) + " [y/N] ");
    std::fflush(streams_.err);
    const std::optional<std::string> answer = ReadLine(streams_.in);
    if (!answer) {
        std::fputc('\n', streams_.err);
    }
    return answer && (*answer == "y" || *answer == "Y" || *answer == "yes") ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace tolvar::cli
