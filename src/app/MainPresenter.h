#pragma once

#include "MainView.h"
#include "engine/Analysis.h"
#include "formats/Settings.h"

#include <exception>
#include <functional>
#include <string>

namespace tolvar::app {

// What the main window does, whatever draws it: the Split and Join tabs'
// inputs as the settings file keeps them, the rule that enables Analyze, Run
// and the size edit, the check of a typed chunk size, the browse buttons,
// Analyze, Run, About and Exit with their questions in their order, and the
// end of the program from outside. It reads and fills the window through a
// MainView, and runs the engines through the run's RunProgress.
//
// The view forwards each user action to the method named after it. Every
// error that escapes a command is shown in one "Error" box, after the failing
// code has cleaned up (the run's frame is closed by then).
//
// While a run goes on, the engine lets the view handle input (see
// RunProgress); the main window is disabled then, so of this class only
// sizeEditLeft (whose check is skipped during a run), endSession and
// finishEnding (which waits for the run to unwind) may be called from inside
// a run. See "What may happen while a run processes events" in
// docs/ARCHITECTURE.md.
class MainPresenter {
public:
    // `settingsLocation` says where the settings file is read from and saved
    // to; sizes are grouped with `thousandsSeparator`.
    MainPresenter(MainView& view, SettingsLocation settingsLocation, std::string thousandsSeparator);

    const std::string& thousandsSeparator() const { return thousandsSeparator_; }

    // The window is being shown for the first time: the settings are loaded
    // (a value missing from the file keeps the control's current state), the
    // Split tab selected and the checked preset's size applied.
    void windowShown();
    // The window closes (Exit, the close box, the end of the session): the
    // settings are saved; a file that cannot be written is reported, and the
    // window closes all the same.
    void windowClosing();
    // Writes every input and the window position to the settings file.
    // Throws tolvar::Error when no file of the location can be written.
    void saveSettings();

    // Enables Analyze, Run and the custom size edit from the active tab's
    // inputs; the view calls it whenever one of them changes.
    void updateCommandStates();
    bool commandEnabled(Command command) const;

    // A command's button goes down (a click or its accelerator), and then is
    // released on it: a size still being typed is checked first, as leaving
    // the edit would, and a refused size stops the command. A view whose
    // buttons report only the click calls both, one after the other.
    void commandPressed();
    void commandClicked(Command command);
    // The commands themselves, as the buttons (or a confirmed analysis) run them.
    void analyzeCommand();
    void runCommand();

    void browseFileToSplit();
    void browseDestFolderSplit();
    void browseFileToJoin();
    void browseDestFolderJoin();
    void showAbout();

    // A chunk size button became checked (by the user or the program).
    void chunkCodeChosen(int code);
    // The user leaves the size edit for another control of the window
    // (switching to another window does not count); once the focus has
    // moved the view calls sizeEditLeft, which checks the typed size unless
    // a command has checked it since.
    void sizeEditLosingFocus() { sizeCheckDue_ = true; }
    void sizeEditLeft();
    // Reads the typed custom size; a text that is not a whole number is
    // refused with a message. Never while a run is going on.
    void checkTypedChunkSize();

    // A file handed to the window from outside (dropped on it, or named on
    // its command line), in the system's bytes: a first chunk (".001",
    // ".000", ".1") goes to the Join tab, as its browse button would put it;
    // any other file to the Split tab. That tab becomes the active one.
    void openFile(const std::string& path);

    // The system asks the program to end: a run in progress is cancelled
    // without the question and cleans up as a Cancel does, open dialogs close
    // unanswered, and once no command runs any more the window closes as
    // Exit closes it, saving the settings. The view calls finishEnding once
    // the event that delivered the request has been handled.
    void endSession();
    void finishEnding();
    bool ending() const { return ending_; }
    bool running() const { return runProgress_ != nullptr; }

private:
    Settings currentSettings() const;
    void applySettings(const Settings& settings);
    bool splitTabActive() const;
    bool typedSizeSettled();

    void analyze();
    bool splitAnalysisConfirmed();
    bool joinAnalysisConfirmed();
    void run();
    void runSplit();
    void runJoin();
    bool inputsConfirmed(PathField file, PathField folder);
    void browseDestFolder(PathField folder);
    void showError(const std::exception& error);
    // Runs `action`; an error that escapes it is shown once it has unwound.
    template <class Action> void showingErrors(Action&& action);

    MainView& view_;
    const SettingsLocation settingsLocation_;
    const std::string thousandsSeparator_;
    bool analyzeEnabled_ = false;
    bool runEnabled_ = false;
    bool sizeCheckDue_ = false;          // left the size edit, not checked since
    bool sizeRefused_ = false;           // by the check since Run or Analyze went down
    RunProgress* runProgress_ = nullptr; // while a run is going on
    bool ending_ = false;
};

// True when `path` names the first chunk of a series: its extension is
// ".001", ".000" or ".1".
bool IsFirstChunkName(const std::string& path);

// The folder typed in a folder dialog, as its OK button takes it: an empty
// text keeps the dialog open; a folder that does not exist is created, with
// its missing parents, once the user agrees (`ask` puts the question); any
// other answer keeps the dialog open.
struct TypedFolder {
    enum class Outcome { Taken, StayOpen, Failed };
    Outcome outcome;
    std::string failure; // for Failed: "Unable to create folder ..."
};
TypedFolder ConfirmTypedFolder(const std::string& folder, const std::function<MessageAnswer(const Message&)>& ask);

// The analysis dialogs' texts; the confirm button follows Run's state, and
// a split that Run would refuse (more chunks than a series can hold) is not
// offered, with a note that says why.
SplitAnalysisSheet SplitSheet(const SplitAnalysis& analysis, const std::string& thousandsSeparator, bool runEnabled);
JoinAnalysisSheet JoinSheet(const JoinCensus& census, const std::string& thousandsSeparator, bool runEnabled);

} // namespace tolvar::app
