#pragma once

#include "DpiScale.h"
#include "MainView.h"
#include "RunProgress.h"

#include <windows.h>

#include <memory>
#include <string>

namespace tolvar::win32 {

class NativeDialogs;

// The small window of one split or join run: the status line, the bar and
// Cancel, on top of every window. It is owned by the main window, which the
// system therefore activates again when it goes; an owned window stays
// usable while its owner is disabled. Cancel, Enter, Escape and the close box
// all ask the run whether the window may close (RunProgress::closeRequested);
// it then hides, and lives until the run's frame ends.
class ProgressWindow : public app::ProgressView {
public:
    ProgressWindow(HWND owner, NativeDialogs& dialogs, std::string thousandsSeparator, const std::string& caption);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND handle() const { return window_; }
    app::RunProgress& run() { return run_; }

    // ProgressView
    void showStatus(const std::string& text) override;
    void showBar(int position, int maximum) override;
    void drawStatusNow() override;
    void handleInput() override;
    void hideWindow() override;
    MessageAnswer ask(const app::Message& message) override;

private:
    static INT_PTR CALLBACK event(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void makeControls();
    void arrange(const DpiScale& scale);
    void closeRequested();

    NativeDialogs& dialogs_;
    app::RunProgress run_;
    HWND window_ = nullptr;
    std::unique_ptr<WindowFont> font_;
};

} // namespace tolvar::win32
