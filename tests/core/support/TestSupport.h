#pragma once

#include "Error.h"
#include "TestFiles.h"
#include "engine/EngineHost.h"
#include "engine/SplitEngine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvar::test {

// A message box as the engines showed it.
struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageButtons buttons;
};

// An EngineHost that records every status text and message, answers every
// prompt through `answer`, and can act (press Cancel...) at any block
// through `onProcessEvents`.
class RecordingHost : public EngineHost {
public:
    Progress progress;   // as last reported
    bool cancel = false; // the user asks to stop
    std::vector<std::string> statuses;
    std::vector<ShownMessage> messages;
    int processCount = 0;
    int repaints = 0;
    std::function<MessageAnswer(const ShownMessage&)> answer;
    std::function<void(RecordingHost&)> onProcessEvents;

    void setStatus(const Status& status) override { statuses.push_back(status.format(",")); }
    void repaintStatus() override { ++repaints; }
    void setProgress(const Progress& p) override { progress = p; }
    void processEvents() override {
        ++processCount;
        if (onProcessEvents)
            onProcessEvents(*this);
    }
    bool cancelRequested() const override { return cancel; }
    MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        messages.push_back({text, caption, icon, buttons});
        if (answer)
            return answer(messages.back());
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    std::string thousandsSeparator() const override { return ","; }

    // Status texts that start with `prefix`.
    std::vector<std::string> statusesStartingWith(const std::string& prefix) const;
    // The percentages of the status texts that start with `prefix`
    // ("Creating file #1 (" gives 0, 40, ... from "Creating file #1 (40% of 2 KB)...").
    std::vector<int> percentsOf(const std::string& prefix) const;
};

// Runs `action` once, at the `call`-th processEvents of the run (from 1): to
// press Cancel, or change a file, at a chosen block.
std::function<void(RecordingHost&)> AtCall(int call, std::function<void()> action);

// The text of the tolvar::Error that `run` throws, or nothing when it throws
// none. Any other exception passes through and fails the test.
template <class F> std::optional<std::string> ErrorOf(F&& run) {
    try {
        run();
    } catch (const Error& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// How a test's split differs from the usual one: 32 KiB chunks numbered with
// zeros, no batch script, no checksum file, no recovery files.
struct SplitOptions {
    std::int64_t chunkKB = 32;
    bool padded = true;
    bool batch = false;
    bool checksum = false;
    std::int64_t recovery = 0; // lost chunks the PAR2 files survive
};
SplitRequest SplitOf(const std::string& source, const std::string& destFolder, SplitOptions options = {});

// Does `program` answer --version when run through the shell? Tests that
// compare with a standard tool run it through a POSIX shell and skip without
// it (on Windows the shell is the command prompt, where they skip).
bool HasProgram(const std::string& program);

bool StartsWith(const std::string& text, const std::string& head);
// `lines`, each followed by `lineEnd`.
std::string JoinLines(const std::vector<std::string>& lines, const std::string& lineEnd);

} // namespace tolvar::test
