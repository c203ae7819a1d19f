#pragma once

#include "MainView.h"

#include <windows.h>

#include <optional>
#include <string>

namespace tolvar::win32 {

// Every modal exchange of the windows with the user: message boxes, the file
// and folder choosers and the analysis dialogs. The windows take it in their
// constructors, so that the application shows these on screen and the tests
// answer them without a screen.
class NativeDialogs {
public:
    virtual ~NativeDialogs() = default;

    // Modal over `owner` (or the whole thread for none); the button pressed.
    virtual MessageAnswer ask(HWND owner, const app::Message& message) = 0;
    // The chosen file's full path; nothing when the user cancelled.
    virtual std::optional<std::string> pickFile(HWND owner, const app::FileQuestion& question) = 0;
    // The chosen (or typed and created) folder; nothing when cancelled.
    // Throws tolvar::Error when a folder the user asked for cannot be created.
    virtual std::optional<std::string> pickFolder(HWND owner, const std::string& start) = 0;
    // True when the user confirmed the run.
    virtual bool confirmSplitAnalysis(HWND owner, const app::SplitAnalysisSheet& sheet) = 0;
    virtual bool confirmJoinAnalysis(HWND owner, const app::JoinAnalysisSheet& sheet) = 0;
    // Every box and dialog open now closes with the answer that goes no further.
    virtual void closeDialogs() = 0;
    // A run's progress window has just been shown.
    virtual void runStarted(HWND progressWindow) { (void)progressWindow; }
};

// The dialogs on screen: the system's message boxes, file and folder dialogs,
// and the program's analysis dialogs.
class ScreenDialogs : public NativeDialogs {
public:
    MessageAnswer ask(HWND owner, const app::Message& message) override;
    std::optional<std::string> pickFile(HWND owner, const app::FileQuestion& question) override;
    std::optional<std::string> pickFolder(HWND owner, const std::string& start) override;
    bool confirmSplitAnalysis(HWND owner, const app::SplitAnalysisSheet& sheet) override;
    bool confirmJoinAnalysis(HWND owner, const app::JoinAnalysisSheet& sheet) override;
    void closeDialogs() override;
};

// The main window and the progress window are marked, so that closing the
// open dialogs leaves them alone.
void MarkProgramWindow(HWND window);
bool IsProgramWindow(HWND window);

// The system's filter of a filter text "Name (*.a *.b)": the name, then the
// patterns joined by ";", each ended by a NUL, and one more NUL at the end.
std::wstring FileFilter(const std::string& filter);

} // namespace tolvar::win32
