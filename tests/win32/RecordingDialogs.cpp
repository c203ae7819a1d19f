/*
 * Plays the user from public members that a test fills before it drives the window, and keeps what
 * it was shown for the test to check afterwards.
 */
#include "RecordingDialogs.h"

namespace tolvar::test {

MessageAnswer RecordingDialogs::ask(HWND, const app::Message& message) {
    messages.push_back(message);
    if (answers.empty())
        return message.defaultAnswer;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> RecordingDialogs::pickFile(HWND, const app::FileQuestion&) {
    return fileToPick;
}

std::optional<std::string> RecordingDialogs::pickFolder(HWND, const std::string&) {
    return folderToPick;
}

bool RecordingDialogs::confirmSplitAnalysis(HWND, const app::SplitAnalysisSheet& sheet) {
    splitSheets.push_back(sheet);
    return confirmAnalysis;
}

bool RecordingDialogs::confirmJoinAnalysis(HWND, const app::JoinAnalysisSheet& sheet) {
    joinSheets.push_back(sheet);
    return confirmAnalysis;
}

void RecordingDialogs::runStarted(HWND progressWindow) {
    ++runs;
    // Posted and not sent, so the Cancel click is handled when the progress window's thread next
    // takes messages, not inside this call.
    if (cancelRuns)
        PostMessageW(progressWindow, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

} // namespace tolvar::test
