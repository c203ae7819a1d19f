#pragma once

#include "engine/EngineHost.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tolvar::app {

class RunProgress;

// The inputs of the main window the logic reads and fills, by what they hold.
enum class PathField { FileToSplit, DestFolderSplit, FileToJoin, DestFolderJoin };
enum class Option { CreateBatch, PaddedZero, CreateChecksum, DeleteChunks };
enum class Tab { Split = 0, Join = 1 };
enum class Command { Analyze, Run };

// One message box as the logic asks for it. The text keeps its carriage
// returns (char 13) as line breaks; a view turns them into its own.
struct Message {
    // The usual default button: Yes for questions, OK otherwise.
    Message(std::string messageText, std::string messageCaption, MessageIcon messageIcon,
            MessageButtons messageButtons = MessageButtons::Ok)
        : Message(std::move(messageText), std::move(messageCaption), messageIcon, messageButtons,
                  messageButtons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok) {}
    Message(std::string messageText, std::string messageCaption, MessageIcon messageIcon, MessageButtons messageButtons,
            MessageAnswer answerByDefault)
        : text(std::move(messageText)), caption(std::move(messageCaption)), icon(messageIcon), buttons(messageButtons),
          defaultAnswer(answerByDefault) {}

    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageButtons buttons;
    MessageAnswer defaultAnswer;
};

// The file chooser as the logic asks for it: its title, the file it starts
// at (in the core's bytes; may be empty) and its filter ("Name (*.a *.b)").
struct FileQuestion {
    std::string title;
    std::string start;
    std::string filter;
};

// What an analysis dialog shows, every text ready: the values in their rows,
// a note below them (empty: none) and whether its confirm button (Split or
// Join) is enabled.
struct SplitAnalysisSheet {
    std::string fileSize;
    std::string chunkSize;
    std::string chunkCount;
    std::string refusal;
    bool confirmEnabled = true;
};
struct JoinAnalysisSheet {
    std::string chunkCount;
    std::string fileSize;
    bool confirmEnabled = true;
};

struct WindowPosition {
    int left = 0;
    int top = 0;
};

// The progress window of one run as the logic drives it (see RunProgress,
// which holds what it shows and decides when).
class ProgressView {
public:
    virtual ~ProgressView() = default;

    // The status line's text (UTF-8, or the core's bytes for a name in it).
    virtual void showStatus(const std::string& text) = 0;
    // The bar, `position` of `maximum`, 0 <= position <= maximum, maximum > 0.
    virtual void showBar(int position, int maximum) = 0;
    // Draws the status line at once, without handling any input.
    virtual void drawStatusNow() = 0;
    // Handles the input that is waiting; Cancel is pressed in here.
    virtual void handleInput() = 0;
    // Hides the window (it stays until the run ends).
    virtual void hideWindow() = 0;
    // A modal message box: over the progress window while it is shown,
    // over no window once it is hidden.
    virtual MessageAnswer ask(const Message& message) = 0;
};

// One run's frame, opened by MainView::beginRun: while it lives the main
// window is disabled and the progress window shown; destroying it closes the
// progress window and enables the main window again, on every way out.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    // The run's host, over this frame's progress window.
    virtual RunProgress& progress() = 0;
};

// The main window as the logic (MainPresenter) sees it: the Split and Join
// tabs' controls, the commands' enabled states, the window's position, and
// every modal exchange with the user. A view implements it over its toolkit
// and forwards the user's actions to the presenter; it decides nothing.
//
// Names cross in the core's bytes (see the PathEdit of the Qt view: a name
// handed in comes back byte for byte while its text is left as shown);
// every other text is UTF-8, from WindowTexts.h. A view tells the presenter
// of the user's actions: a path or the active tab changed
// (updateCommandStates), a chunk button checked (chunkCodeChosen), the size
// edit left (sizeEditLosingFocus, then sizeEditLeft), Analyze and Run pressed
// and clicked, a browse button, About, a file dropped, the window first shown
// (windowShown) and closing (windowClosing), the end of the session.
class MainView {
public:
    virtual ~MainView() = default;

    // The tabs' inputs.
    virtual std::string path(PathField field) const = 0;
    virtual void setPath(PathField field, const std::string& path) = 0;
    virtual bool option(Option option) const = 0;
    virtual void setOption(Option option, bool checked) = 0;
    virtual Tab activeTab() const = 0;
    virtual void setActiveTab(Tab tab) = 0;

    // The chunk size: the checked button's code (formats/Settings.h); checking
    // a button that was not checked tells the presenter (chunkCodeChosen).
    virtual int chunkCode() const = 0;
    virtual void setChunkCode(int code) = 0;
    // The spinner's value in KB; set, it is brought into its range and the
    // edit shows it grouped with the thousands separator.
    virtual int sizeKB() const = 0;
    virtual void setSizeKB(std::int64_t kb) = 0;
    // Digits typed in the size edit and not yet confirmed count as the size
    // when they are plain digits within the range.
    virtual void takeTypedSize() = 0;
    // The size edit's text, as typed.
    virtual std::string sizeText() const = 0;
    virtual void setSizeText(const std::string& text) = 0;
    virtual void focusSizeEdit() = 0;
    virtual bool sizeEditHasFocus() const = 0;
    // The edit and its spinner respond only while enabled.
    virtual void setSizeEditEnabled(bool enabled) = 0;

    // Analyze and Run.
    virtual void setCommandEnabled(Command command, bool enabled) = 0;

    // The window's position in its normal state, and whether it is worth
    // saving (not maximized, nor minimized since it started).
    virtual WindowPosition position() const = 0;
    virtual void placeAt(WindowPosition position) = 0;
    virtual bool positionKept() const = 0;

    // Modal exchanges; each returns when the user has answered.
    virtual MessageAnswer ask(const Message& message) = 0;
    // The chosen file; nothing when the user cancelled.
    virtual std::optional<std::string> pickFile(const FileQuestion& question) = 0;
    // The chosen (or typed and created, see ConfirmTypedFolder) folder;
    // nothing when cancelled. Throws tolvar::Error when a folder the user
    // asked for could not be created.
    virtual std::optional<std::string> pickFolder(const std::string& start) = 0;
    // Shows an analysis dialog; true when the user confirmed the run.
    virtual bool confirmSplitAnalysis(const SplitAnalysisSheet& sheet) = 0;
    virtual bool confirmJoinAnalysis(const JoinAnalysisSheet& sheet) = 0;

    // Disables the main window and shows a progress window captioned
    // `caption` for as long as the returned frame lives.
    virtual std::unique_ptr<RunWindow> beginRun(const std::string& caption) = 0;

    // The program is being ended: every open modal box and dialog closes
    // unanswered (each gives the answer that goes no further).
    virtual void closeDialogs() = 0;
    // Closes the main window as its Exit does (MainPresenter::windowClosing
    // is then called to save the settings).
    virtual void closeWindow() = 0;
};

} // namespace tolvar::app
