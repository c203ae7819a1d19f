#pragma once

#include "DpiScale.h"
#include "MainPresenter.h"
#include "MainView.h"
#include "TabIcons.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

namespace tolvar::win32 {

class NativeDialogs;

// The main window on Win32 and Common Controls 6: the Split and Join tabs,
// Analyze, Run, About and Exit, laid out by the shared design scaled for the
// monitor's DPI. It decides nothing: every user action goes to the
// MainPresenter, which reads and fills the window through MainView. Its
// controls carry their object names' IDs (MainControls.h).
//
// Tab and Shift+Tab follow the design's tab order, Ctrl+Tab switches tabs,
// Alt+letter reaches every control with an accelerator; a file dropped on the
// window goes where the presenter puts it, and the end of the Windows session
// cancels a run quietly and saves the settings.
class MainWindow : public app::MainView {
public:
    // `quitOnClose`: closing the window ends the thread's message loop.
    MainWindow(NativeDialogs& dialogs, SettingsLocation settingsLocation, std::string thousandsSeparator,
               bool quitOnClose = true);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return window_; }
    HWND control(std::string_view name) const;
    app::MainPresenter& presenter() { return presenter_; }

    // Loads the settings (once) and shows the window as `show` says.
    void show(int show = SW_SHOWNORMAL);
    // A file named on the command line or dropped on the window.
    void openFile(const std::string& path);
    // Handles the keyboard of the window for a message of the main loop; true
    // when it was handled and must not be dispatched.
    bool handleKeyboard(MSG& message);
    // Whether the window still exists (it is destroyed when it closes).
    bool open() const { return window_ != nullptr; }

    // MainView
    std::string path(app::PathField field) const override;
    void setPath(app::PathField field, const std::string& path) override;
    bool option(app::Option option) const override;
    void setOption(app::Option option, bool checked) override;
    app::Tab activeTab() const override;
    void setActiveTab(app::Tab tab) override;
    int chunkCode() const override;
    void setChunkCode(int code) override;
    int sizeKB() const override;
    void setSizeKB(std::int64_t kb) override;
    void takeTypedSize() override;
    std::string sizeText() const override;
    void setSizeText(const std::string& text) override;
    void focusSizeEdit() override;
    bool sizeEditHasFocus() const override;
    void setSizeEditEnabled(bool enabled) override;
    void setCommandEnabled(app::Command command, bool enabled) override;
    app::WindowPosition position() const override;
    void placeAt(app::WindowPosition position) override;
    bool positionKept() const override;
    MessageAnswer ask(const app::Message& message) override;
    std::optional<std::string> pickFile(const app::FileQuestion& question) override;
    std::optional<std::string> pickFolder(const std::string& start) override;
    bool confirmSplitAnalysis(const app::SplitAnalysisSheet& sheet) override;
    bool confirmJoinAnalysis(const app::JoinAnalysisSheet& sheet) override;
    std::unique_ptr<app::RunWindow> beginRun(const std::string& caption) override;
    void closeDialogs() override;
    void closeWindow() override;

private:
    static INT_PTR CALLBACK event(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    void makeControls();
    void arrange(const DpiScale& scale);
    void showPage(app::Tab tab);
    void command(int id, int notification);
    void radioClicked(int code);
    void moveFocus(bool backwards);
    void switchTab(bool backwards);
    void snapToWorkArea(RECT& frame) const;
    void close();

    NativeDialogs& dialogs_;
    HWND window_ = nullptr;
    app::MainPresenter presenter_;
    const bool quitOnClose_;
    std::unique_ptr<WindowFont> font_;
    std::unique_ptr<TabIcons> tabIcons_;
    DpiScale scale_;
    int sizeKB_ = app::layout::DesignSizeKB;
    int checkedCode_ = -1;       // the chunk size button checked, as the presenter knows it
    bool shown_ = false;         // the settings are loaded when first shown
    bool running_ = false;       // a run's frame is open
    bool leftMinimized_ = false; // minimized since the start, never restored
    bool closed_ = false;        // the settings were saved as the window closed
    POINT normalPosition_{app::layout::DesignLeft, app::layout::DesignTop};
};

} // namespace tolvar::win32
