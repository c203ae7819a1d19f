#pragma once

#include "MainPresenter.h"
#include "MainView.h"
#include "formats/Settings.h"

#include <QWidget>

#include <string>

class QAction;
class QPushButton;
class QTabWidget;

namespace tolvar::gui {

class ChunkSizeBox;
class FilePage;
class JoinPage;
class SplitPage;
class UserDialogs;
class WindowPlacement;

// The main window: the Split and Join tabs with their inputs, and Analyze,
// Run, About and Exit below them, as a view over the MainPresenter that
// decides what they do. Every control carries the design's name as its
// object name; its texts and places come from WindowTexts.h and
// WindowLayouts.h.
class MainWindow : public QWidget, private app::MainView {
    Q_OBJECT
public:
    // `settingsLocation` says where the settings file is read from and saved
    // to; every question and file dialog goes through `dialogs`; sizes are
    // grouped with `thousandsSeparator`.
    MainWindow(SettingsLocation settingsLocation, UserDialogs& dialogs, std::string thousandsSeparator,
               QWidget* parent = nullptr);

    // Writes every input and the window position to the settings file.
    // Throws tolvar::Error when no file of the location can be written.
    void saveSettings() { presenter_.saveSettings(); }

    void setVisible(bool visible) override;

    // A file handed to the window from outside (dropped on it, or named on
    // its command line), in the system's bytes: see MainPresenter::openFile.
    void openFile(const std::string& path) { presenter_.openFile(path); }

public slots:
    void updateCommandStates() { presenter_.updateCommandStates(); }
    void checkTypedChunkSize() { presenter_.checkTypedChunkSize(); }
    void showAbout() { presenter_.showAbout(); }
    // The system asks the program to end (a signal); see
    // MainPresenter::endSession.
    void endSession();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void arrangeControls();
    void orderTabs();
    void connectControls();
    void customChosen();

    ChunkSizeBox& chunkSize();

    // app::MainView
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

    UserDialogs& dialogs_;
    WindowPlacement* placement_;
    QTabWidget* tabs_ = nullptr;
    SplitPage* splitPage_ = nullptr;
    JoinPage* joinPage_ = nullptr;
    QAction* analyzeAction_ = nullptr;
    QAction* runAction_ = nullptr;
    QPushButton* analyzeButton_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* aboutButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    bool shownOnce_ = false;
    app::MainPresenter presenter_;
};

} // namespace tolvar::gui
