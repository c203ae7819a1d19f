#pragma once

#include "EngineHost.h"

#include <filesystem>
#include <functional>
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
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Bytes that differ from position to position, so misplaced blocks show.
std::string Pattern(std::size_t size, unsigned seed = 1);
void WriteFile(const std::string& path, const std::string& data);
std::string ReadFile(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

} // namespace tolvar::test
