#pragma once

#include "NativeDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tolvar::test {

// The user, as the window tests play it: every message box is recorded and
// answered from a queue (OK, or the box's default answer, when it is empty);
// the file and folder dialogs give what the test put ready; the analysis
// dialogs are recorded and confirmed or closed as told. When told, a run's
// Cancel is pressed as soon as its progress window shows.
class RecordingDialogs : public win32::NativeDialogs {
public:
    std::deque<MessageAnswer> answers;
    std::vector<app::Message> messages;
    std::optional<std::string> fileToPick;
    std::optional<std::string> folderToPick;
    bool confirmAnalysis = false;
    std::vector<app::SplitAnalysisSheet> splitSheets;
    std::vector<app::JoinAnalysisSheet> joinSheets;
    bool cancelRuns = false;
    int runs = 0;

    MessageAnswer ask(HWND owner, const app::Message& message) override;
    std::optional<std::string> pickFile(HWND owner, const app::FileQuestion& question) override;
    std::optional<std::string> pickFolder(HWND owner, const std::string& start) override;
    bool confirmSplitAnalysis(HWND owner, const app::SplitAnalysisSheet& sheet) override;
    bool confirmJoinAnalysis(HWND owner, const app::JoinAnalysisSheet& sheet) override;
    void closeDialogs() override {}
    void runStarted(HWND progressWindow) override;
};

} // namespace tolvar::test
