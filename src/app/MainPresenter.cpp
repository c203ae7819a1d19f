#include "MainPresenter.h"

#include "Error.h"
#include "RunProgress.h"
#include "WindowTexts.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "files/FileIO.h"
#include "rules/Limits.h"
#include "rules/PathRules.h"
#include "text/AppInfo.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <cstdio>
#include <new>
#include <string>
#include <utility>

namespace tolvar::app {

namespace {

// Clears a pointer on every way out of a scope.
class RunningScope {
public:
    RunningScope(RunProgress*& slot, RunProgress& progress) : slot_(slot) { slot_ = &progress; }
    ~RunningScope() { slot_ = nullptr; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    RunProgress*& slot_;
};

} // namespace

bool IsFirstChunkName(const std::string& path) {
    const std::string name = PathRules::native().fileName(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = name.substr(dot);
    return extension == ".001" || extension == ".000" || extension == ".1";
}

TypedFolder ConfirmTypedFolder(const std::string& folder, const std::function<MessageAnswer(const Message&)>& ask) {
    if (folder.empty())
        return {TypedFolder::Outcome::StayOpen, {}};
    if (DirectoryExists(folder))
        return {TypedFolder::Outcome::Taken, {}};
    const Message question{messages::FolderDoesNotExist(folder), messages::ConfirmCaption, MessageIcon::Question,
                           MessageButtons::YesNo};
    if (ask(question) != MessageAnswer::Yes)
        return {TypedFolder::Outcome::StayOpen, {}};
    if (!ForceDirectories(folder))
        return {TypedFolder::Outcome::Failed, messages::UnableToCreateFolder(folder)};
    return {TypedFolder::Outcome::Taken, {}};
}

SplitAnalysisSheet SplitSheet(const SplitAnalysis& analysis, const std::string& thousandsSeparator, bool runEnabled) {
    SplitAnalysisSheet sheet;
    sheet.fileSize = analysis.fileSizeText(thousandsSeparator);
    sheet.chunkSize = analysis.chunkSizeText(thousandsSeparator);
    sheet.chunkCount = analysis.chunkCountText(thousandsSeparator);
    const bool possible = analysis.chunkCount <= MaxChunkCount;
    if (!possible)
        sheet.refusal = messages::TooManyChunksNote(GroupDigits(analysis.chunkCount, thousandsSeparator),
                                                    GroupDigits(MaxChunkCount, thousandsSeparator));
    sheet.confirmEnabled = runEnabled && possible;
    return sheet;
}

JoinAnalysisSheet JoinSheet(const JoinCensus& census, const std::string& thousandsSeparator, bool runEnabled) {
    return {census.chunkCountText(), census.fileSizeText(thousandsSeparator), runEnabled};
}

MainPresenter::MainPresenter(MainView& view, SettingsLocation settingsLocation, std::string thousandsSeparator)
    : view_(view), settingsLocation_(std::move(settingsLocation)), thousandsSeparator_(std::move(thousandsSeparator)) {}

template <class Action> void MainPresenter::showingErrors(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        showError(error);
    }
}

// While the program is being ended, nobody may be there to answer a box.
// Memory that ran out is said so, not by the library's name for it.
void MainPresenter::showError(const std::exception& error) {
    const std::string text =
        dynamic_cast<const std::bad_alloc*>(&error) ? std::string(messages::OutOfMemory) : std::string(error.what());
    if (ending_)
        std::fprintf(stderr, "TolvarSplit: %s\n", text.c_str());
    else
        view_.ask({text, messages::ErrorCaption, MessageIcon::Error});
}

bool MainPresenter::splitTabActive() const {
    return view_.activeTab() == Tab::Split;
}

void MainPresenter::updateCommandStates() {
    if (splitTabActive()) {
        const bool file = !view_.path(PathField::FileToSplit).empty();
        analyzeEnabled_ = file;
        runEnabled_ = file && !view_.path(PathField::DestFolderSplit).empty();
        view_.setSizeEditEnabled(view_.chunkCode() == ChunkCustom);
    } else {
        const std::string file = view_.path(PathField::FileToJoin);
        analyzeEnabled_ = JoinAnalyzeAllowed(file);
        runEnabled_ = !file.empty() && !view_.path(PathField::DestFolderJoin).empty();
    }
    view_.setCommandEnabled(Command::Analyze, analyzeEnabled_);
    view_.setCommandEnabled(Command::Run, runEnabled_);
}

bool MainPresenter::commandEnabled(Command command) const {
    return command == Command::Analyze ? analyzeEnabled_ : runEnabled_;
}

Settings MainPresenter::currentSettings() const {
    Settings settings;
    const WindowPosition position = view_.position();
    settings.left = position.left;
    settings.top = position.top;
    settings.fileToSplit = view_.path(PathField::FileToSplit);
    settings.destFolderSplit = view_.path(PathField::DestFolderSplit);
    settings.chunk = view_.chunkCode();
    settings.chunkSize = view_.sizeKB();
    settings.createBatch = view_.option(Option::CreateBatch);
    settings.paddedZero = view_.option(Option::PaddedZero);
    settings.createChecksum = view_.option(Option::CreateChecksum);
    settings.fileToJoin = view_.path(PathField::FileToJoin);
    settings.destFolderJoin = view_.path(PathField::DestFolderJoin);
    settings.deleteChunks = view_.option(Option::DeleteChunks);
    return settings;
}

// Checking a chunk button that was not checked runs its handler.
void MainPresenter::applySettings(const Settings& settings) {
    view_.placeAt({settings.left, settings.top});
    view_.setPath(PathField::FileToSplit, settings.fileToSplit);
    view_.setPath(PathField::DestFolderSplit, settings.destFolderSplit);
    view_.setChunkCode(settings.chunk);
    if (view_.chunkCode() == ChunkCustom)
        view_.setSizeKB(settings.chunkSize);
    view_.setOption(Option::CreateBatch, settings.createBatch);
    view_.setOption(Option::PaddedZero, settings.paddedZero);
    view_.setOption(Option::CreateChecksum, settings.createChecksum);
    view_.setPath(PathField::FileToJoin, settings.fileToJoin);
    view_.setPath(PathField::DestFolderJoin, settings.destFolderJoin);
    view_.setOption(Option::DeleteChunks, settings.deleteChunks);
}

// The settings are loaded before the window reaches the screen, so that the
// window system places it where it was saved. The active tab is not stored.
void MainPresenter::windowShown() {
    showingErrors([this] {
        applySettings(LoadSettings(SettingsFileToLoad(settingsLocation_), AppCaption, currentSettings()));
        view_.setActiveTab(Tab::Split);
        const int code = view_.chunkCode();
        if (code != ChunkCustom)
            view_.setSizeKB(PresetKB(code));
    });
}

// Run and Analyze save first, so the size they read includes what was typed.
void MainPresenter::saveSettings() {
    view_.takeTypedSize();
    SaveSettings(settingsLocation_, AppCaption, currentSettings(), view_.positionKept());
}

// A settings file that cannot be written is reported, and the window closes
// all the same: the user is never kept from leaving.
void MainPresenter::windowClosing() {
    showingErrors([this] { saveSettings(); });
}

// A size still being typed is checked as leaving the edit checks it, before
// the command uses it: a valid one is brought into range and shown, a
// refused one (now, or on the way to the button) stops the command.
bool MainPresenter::typedSizeSettled() {
    if (sizeCheckDue_ || view_.sizeEditHasFocus())
        checkTypedChunkSize();
    return !std::exchange(sizeRefused_, false);
}

void MainPresenter::commandPressed() {
    sizeRefused_ = false;
}

// The enabling rule runs once more right before a command executes.
void MainPresenter::commandClicked(Command command) {
    if (!typedSizeSettled())
        return;
    updateCommandStates();
    if (!commandEnabled(command))
        return;
    if (command == Command::Analyze)
        analyzeCommand();
    else
        runCommand();
}

void MainPresenter::analyzeCommand() {
    showingErrors([this] { analyze(); });
    finishEnding();
}

void MainPresenter::analyze() {
    saveSettings();
    const bool confirmed = splitTabActive() ? splitAnalysisConfirmed() : joinAnalysisConfirmed();
    if (confirmed)
        run();
}

// Throws "Unable to open ..." without showing anything when the file is
// empty or cannot be opened.
bool MainPresenter::splitAnalysisConfirmed() {
    const std::int64_t chunkBytes = std::int64_t{view_.sizeKB()} * 1024;
    const SplitAnalysis analysis = AnalyzeSplit(view_.path(PathField::FileToSplit), chunkBytes);
    return view_.confirmSplitAnalysis(SplitSheet(analysis, thousandsSeparator_, runEnabled_));
}

// A series that does not exist shows 0 files of 0 KB.
bool MainPresenter::joinAnalysisConfirmed() {
    const JoinCensus census = CensusJoin(view_.path(PathField::FileToJoin));
    return view_.confirmJoinAnalysis(JoinSheet(census, thousandsSeparator_, runEnabled_));
}

void MainPresenter::runCommand() {
    showingErrors([this] { run(); });
    finishEnding();
}

void MainPresenter::run() {
    if (splitTabActive())
        runSplit();
    else
        runJoin();
}

// The file must exist; a missing folder is created by the run, once the user
// agrees. False when the user did not.
bool MainPresenter::inputsConfirmed(PathField fileField, PathField folderField) {
    const std::string file = view_.path(fileField);
    if (!FileExists(file))
        throw Error(messages::FileDoesNotExist(file));
    const std::string folder = view_.path(folderField);
    if (DirectoryExists(folder))
        return true;
    return view_.ask({messages::FolderDoesNotExist(folder), messages::ConfirmCaption, MessageIcon::Question,
                      MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void MainPresenter::runSplit() {
    if (!inputsConfirmed(PathField::FileToSplit, PathField::DestFolderSplit))
        return;
    saveSettings();
    SplitRequest request;
    request.source = view_.path(PathField::FileToSplit);
    request.destFolder = view_.path(PathField::DestFolderSplit);
    request.chunkKB = view_.sizeKB();
    request.padded = view_.option(Option::PaddedZero);
    request.createBatch = view_.option(Option::CreateBatch);
    request.createChecksum = view_.option(Option::CreateChecksum);
    const auto frame = view_.beginRun(messages::SplittingCaption(PathRules::native().fileName(request.source)));
    const RunningScope running(runProgress_, frame->progress());
    SplitFile(request, frame->progress());
}

void MainPresenter::runJoin() {
    if (!inputsConfirmed(PathField::FileToJoin, PathField::DestFolderJoin))
        return;
    if (view_.option(Option::DeleteChunks) &&
        view_.ask({messages::ConfirmDeleteChunks, messages::ConfirmCaption, MessageIcon::Question,
                   MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    saveSettings();
    const JoinRequest request{view_.path(PathField::FileToJoin), view_.path(PathField::DestFolderJoin),
                              view_.option(Option::DeleteChunks)};
    const auto frame = view_.beginRun(messages::JoiningCaption(StripExtension(request.firstChunk)));
    const RunningScope running(runProgress_, frame->progress());
    JoinFiles(request, frame->progress());
}

void MainPresenter::browseFileToSplit() {
    if (auto file =
            view_.pickFile({texts::SelectFileToSplit, view_.path(PathField::FileToSplit), texts::AllFilesFilter}))
        view_.setPath(PathField::FileToSplit, *file);
}

// The first chunk's folder becomes the destination when none is set.
void MainPresenter::browseFileToJoin() {
    if (auto file =
            view_.pickFile({texts::SelectFirstChunk, view_.path(PathField::FileToJoin), texts::FirstChunkFilter})) {
        view_.setPath(PathField::FileToJoin, *file);
        if (view_.path(PathField::DestFolderJoin).empty())
            view_.setPath(PathField::DestFolderJoin, PathRules::native().folderPart(*file));
    }
}

void MainPresenter::browseDestFolderSplit() {
    browseDestFolder(PathField::DestFolderSplit);
}

void MainPresenter::browseDestFolderJoin() {
    browseDestFolder(PathField::DestFolderJoin);
}

// A folder the user asked for that cannot be created is an error.
void MainPresenter::browseDestFolder(PathField field) {
    showingErrors([&] {
        if (auto folder = view_.pickFolder(view_.path(field)))
            view_.setPath(field, *folder);
    });
}

void MainPresenter::showAbout() {
    view_.ask({AboutText(AppCaption, AboutDescription, AboutFirstYear, AboutSecondYear), messages::AboutCaption,
               MessageIcon::Information});
}

// A preset sets the spinner to its size; Custom keeps the size, enables the
// edit (a disabled edit cannot take the focus) and moves into it.
void MainPresenter::chunkCodeChosen(int code) {
    if (code != ChunkCustom)
        view_.setSizeKB(PresetKB(code));
    updateCommandStates();
    if (code == ChunkCustom)
        view_.focusSizeEdit();
}

void MainPresenter::sizeEditLeft() {
    if (sizeCheckDue_) // not yet checked by a command started from the edit
        checkTypedChunkSize();
}

void MainPresenter::checkTypedChunkSize() {
    sizeCheckDue_ = false;
    if (runProgress_) // the run took its size when it started
        return;
    const std::string text = RemoveSeparators(view_.sizeText(), thousandsSeparator_);
    view_.setSizeText(text);
    if (const auto kb = ParseWholeNumber(text)) {
        view_.setSizeKB(*kb); // out of range is brought in, without a message
        return;
    }
    sizeRefused_ = true;
    view_.ask({messages::InvalidChunkSize(text), messages::ErrorCaption, MessageIcon::Error});
    view_.focusSizeEdit();
    view_.setSizeText(std::to_string(view_.sizeKB()));
}

void MainPresenter::openFile(const std::string& path) {
    if (IsFirstChunkName(path)) {
        view_.setActiveTab(Tab::Join);
        view_.setPath(PathField::FileToJoin, path);
        if (view_.path(PathField::DestFolderJoin).empty())
            view_.setPath(PathField::DestFolderJoin, PathRules::native().folderPart(path));
    } else {
        view_.setActiveTab(Tab::Split);
        view_.setPath(PathField::FileToSplit, path);
    }
}

void MainPresenter::endSession() {
    ending_ = true;
    if (runProgress_)
        runProgress_->cancelQuietly();
    view_.closeDialogs();
}

// Once no command is running any more.
void MainPresenter::finishEnding() {
    if (ending_ && !runProgress_)
        view_.closeWindow();
}

} // namespace tolvar::app
