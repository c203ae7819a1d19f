#pragma once

#include "formats/Settings.h"

#include <QWidget>

#include <exception>
#include <string>

class QAction;
class QPushButton;
class QTabWidget;

namespace tolvar::gui {

class ChunkSizeBox;
class FilePage;
class JoinPage;
class ProgressDialog;
class SplitPage;
class UserDialogs;
class WindowPlacement;

// The main window: the Split and Join tabs with their inputs, and Analyze,
// Run, About and Exit below them. Every control carries the design's name as
// its object name. The inputs are loaded from the settings file when the
// window is first shown and saved on close, at Analyze and at Run.
//
// Every error that escapes a command is shown in one "Error" box, after the
// failing code has cleaned up.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `settingsLocation` says where the settings file is read from and saved to
    // (the shared file, or the personal copy once it exists or the shared
    // file refuses a save); every question and file dialog goes through
    // `dialogs`; sizes are grouped with `thousandsSeparator`.
    MainWindow(SettingsLocation settingsLocation, UserDialogs& dialogs, std::string thousandsSeparator,
               QWidget* parent = nullptr);

    // Writes every input and the window position to the settings file.
    // Throws tolvar::Error when no file of the location can be written.
    void saveSettings();

    void setVisible(bool visible) override;

    // A file handed to the window from outside (dropped on it, or named on
    // its command line), in the system's bytes: it goes where the active
    // tab's browse button would put it.
    void openFile(const std::string& path);

public slots:
    // Enables Analyze, Run and the custom size edit from the active tab's inputs.
    void updateCommandStates();
    void analyzeCommand();
    void runCommand();
    void browseFileToSplit();
    void browseDestFolderSplit();
    void browseFileToJoin();
    void browseDestFolderJoin();
    void customSizeChosen();
    // Reads the typed custom size; a text that is not a whole number is
    // refused with a message. Never while a run is going on.
    void checkTypedChunkSize();
    void showAbout();
    // The system asks the program to end (a signal): a run in progress is
    // cancelled without the question and cleans up as a Cancel does, open
    // dialogs close unanswered, and then the window closes as Exit closes
    // it, saving the settings.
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

    ChunkSizeBox& chunkSize();
    bool splitTabActive() const;
    Settings currentSettings() const;
    void applySettings(const Settings& settings);
    void loadSettings();

    bool typedSizeSettled();
    void finishEnding();

    void analyze();
    bool splitAnalysisConfirmed();
    bool joinAnalysisConfirmed();
    void run();
    void runSplit();
    void runJoin();
    bool inputsConfirmed(const FilePage& page);
    void browseDestFolder(FilePage& page);
    void showError(const std::exception& error);
    // Runs `action`; an error that escapes it is shown once it has unwound.
    template <class Action> void showingErrors(Action&& action);

    const SettingsLocation settingsLocation_;
    UserDialogs& dialogs_;
    const std::string thousandsSeparator_;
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
    bool sizeRefused_ = false;              // by the check since Run or Analyze went down
    ProgressDialog* runProgress_ = nullptr; // while a run is going on
    bool ending_ = false;
};

} // namespace tolvar::gui
