#include "MainWindow.h"

#include "ActionButton.h"
#include "ChunkSizeBox.h"
#include "DesignLayout.h"
#include "Error.h"
#include "JoinAnalysisDialog.h"
#include "JoinPage.h"
#include "LocaleText.h"
#include "NamedWidget.h"
#include "ProgressDialog.h"
#include "RunFrame.h"
#include "SplitAnalysisDialog.h"
#include "SplitPage.h"
#include "TabIcons.h"
#include "UserDialogs.h"
#include "WindowPlacement.h"
#include "engine/Analysis.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "files/FileIO.h"
#include "rules/PathRules.h"
#include "text/AppInfo.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace tolvar::gui {

namespace {

#ifdef _WIN32
const QString AllFilesFilter = QStringLiteral("All files (*.*)");
#else
const QString AllFilesFilter = QStringLiteral("All files (*)"); // "*.*" would hide names without a dot
#endif
const QString FirstChunkFilter = QStringLiteral("1st files (*.000 *.001 *.1)");

// In design pixels: the pages' controls reach to PageContentRight and
// PageContentBottom, with PageMargin below them and the left margin mirrored
// on the right; the tab control's own frame adds PageFrame around a page.
// Below that the Split tab has one more OptionRow, for the checksum box.
constexpr int PageContentRight = 295;
constexpr int PageContentBottom = 241;
constexpr int OptionRow = 20;
constexpr int PageLeftMargin = 12;
constexpr int PageMargin = 8;
constexpr int PageFrame = 4;

// The name of a dropped file; empty for anything but a local file. The URL
// keeps bytes that are not valid UTF-8 percent-encoded, so the name is taken
// from them, not from the decoded text.
std::string DroppedPath(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
#ifndef _WIN32
    if (url.host().isEmpty())
        return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
    return ToCore(QDir::toNativeSeparators(url.toLocalFile()));
}

} // namespace

template <class Action> void MainWindow::showingErrors(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        showError(error);
    }
}

MainWindow::MainWindow(SettingsLocation settingsLocation, UserDialogs& dialogs, std::string thousandsSeparator,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settingsLocation_(std::move(settingsLocation)), dialogs_(dialogs),
      thousandsSeparator_(std::move(thousandsSeparator)), placement_(new WindowPlacement(*this)) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(AppCaption));
    setAcceptDrops(true);
    createControls();
    arrangeControls();
    orderTabs();
    connectControls();
    placement_->placeAt({192, 103});
    updateCommandStates();
}

void MainWindow::createControls() {
    tabs_ = MakeNamed<QTabWidget>(this, "PageControl1");
    tabs_->tabBar()->setAttribute(Qt::WA_Hover); // tabs light up under the mouse
    splitPage_ = new SplitPage(thousandsSeparator_);
    joinPage_ = new JoinPage;
    tabs_->addTab(splitPage_, SplitTabIcon(), QStringLiteral("Split"));
    tabs_->addTab(joinPage_, JoinTabIcon(), QStringLiteral("Join"));
    tabs_->setIconSize({16, 16});

    analyzeAction_ = MakeNamed<QAction>(this, "ActAnalyze", QStringLiteral("A&nalyze"));
    runAction_ = MakeNamed<QAction>(this, "ActRun", QStringLiteral("&Run"));
    analyzeButton_ = MakeNamed<QPushButton>(this, "BtnAnalyze");
    runButton_ = MakeNamed<QPushButton>(this, "BtnRun");
    aboutButton_ = MakeNamed<QPushButton>(this, "BtnAbout", QStringLiteral("&About"));
    exitButton_ = MakeNamed<QPushButton>(this, "BtnExit", QStringLiteral("E&xit"));
    FollowAction(analyzeButton_, analyzeAction_);
    FollowAction(runButton_, runAction_);
    // Enter and Escape press none of them.
    for (QPushButton* button : {analyzeButton_, runButton_, aboutButton_, exitButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// The design's pixels, stretched where the machine's font needs more room.
void MainWindow::arrangeControls() {
    DesignLayout layout;
    layout.add(tabs_, {8, 8, 315, 277});
    layout.add(analyzeButton_, {8, 294, 75, 25});
    layout.add(runButton_, {88, 294, 75, 25});
    layout.add(aboutButton_, {168, 294, 75, 25});
    layout.add(exitButton_, {248, 294, 75, 25});
    splitPage_->addTo(layout);
    joinPage_->addTo(layout);
    layout.measure();
    layout.apply();

    // The tab control's own parts (tab row, frame) do not stretch with the
    // font; grow it where the pages would not hold their controls. The
    // checksum box's row then adds the same height to the tab control and
    // the window, and moves the buttons below the tabs down by as much;
    // nothing else moves.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs_) + PageFrame;
    const int needWidth = layout.x(PageContentRight + PageLeftMargin) + 2 * frame;
    const int needHeight = layout.y(PageContentBottom + PageMargin) + tabs_->tabBar()->sizeHint().height() + 2 * frame;
    const int optionRow = layout.y(PageContentBottom + OptionRow) - layout.y(PageContentBottom);
    QRect tabs = tabs_->geometry();
    const int growX = std::max(0, needWidth - tabs.width());
    const int growY = std::max(0, needHeight - tabs.height()) + optionRow;
    tabs.setSize(tabs.size() + QSize(growX, growY));
    tabs_->setGeometry(tabs);
    for (QPushButton* button : {analyzeButton_, runButton_, aboutButton_, exitButton_})
        button->move(button->x() + (button == exitButton_ ? growX : 0), button->y() + growY);
    setFixedSize(layout.x(331) + growX, layout.y(326) + growY);
}

void MainWindow::orderTabs() {
    QList<QWidget*> chain{tabs_};
    chain << splitPage_->focusOrder() << joinPage_->focusOrder();
    chain << analyzeButton_ << runButton_ << aboutButton_ << exitButton_;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::connectControls() {
    connect(splitPage_, &FilePage::browseFileClicked, this, &MainWindow::browseFileToSplit);
    connect(splitPage_, &FilePage::browseFolderClicked, this, &MainWindow::browseDestFolderSplit);
    connect(joinPage_, &FilePage::browseFileClicked, this, &MainWindow::browseFileToJoin);
    connect(joinPage_, &FilePage::browseFolderClicked, this, &MainWindow::browseDestFolderJoin);
    connect(aboutButton_, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(&chunkSize(), &ChunkSizeBox::customToggled, this, [this](bool checked) {
        if (checked)
            customSizeChosen();
        else
            updateCommandStates();
    });
    connect(&chunkSize(), &ChunkSizeBox::sizeEditLeft, this, [this] {
        if (chunkSize().sizeCheckDue()) // not yet checked by a command started from the edit
            checkTypedChunkSize();
    });

    connect(analyzeAction_, &QAction::triggered, this, &MainWindow::analyzeCommand);
    connect(runAction_, &QAction::triggered, this, &MainWindow::runCommand);
    // The enabling rule runs once more right before a command executes. A
    // click or an accelerator first takes the focus from the size edit,
    // whose check then runs before the command.
    for (auto [button, action] : {std::pair{analyzeButton_, analyzeAction_}, std::pair{runButton_, runAction_}}) {
        connect(button, &QPushButton::pressed, this, [this] { sizeRefused_ = false; });
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (!typedSizeSettled())
                return;
            updateCommandStates();
            action->trigger();
        });
    }

    // The enabling rule follows every input it depends on.
    connect(splitPage_, &FilePage::pathsEdited, this, &MainWindow::updateCommandStates);
    connect(joinPage_, &FilePage::pathsEdited, this, &MainWindow::updateCommandStates);
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::updateCommandStates);
}

ChunkSizeBox& MainWindow::chunkSize() {
    return splitPage_->chunkSize();
}

bool MainWindow::splitTabActive() const {
    return tabs_->currentIndex() == 0;
}

void MainWindow::updateCommandStates() {
    if (splitTabActive()) {
        const bool file = !splitPage_->file().isEmpty();
        analyzeAction_->setEnabled(file);
        runAction_->setEnabled(file && !splitPage_->folder().isEmpty());
        chunkSize().setSizeEditEnabled(chunkSize().customChosen());
    } else {
        analyzeAction_->setEnabled(JoinAnalyzeAllowed(joinPage_->filePath()));
        runAction_->setEnabled(!joinPage_->file().isEmpty() && !joinPage_->folder().isEmpty());
    }
}

// The settings are loaded as the window is first shown, before it reaches
// the screen, so that the window system places it where it was saved.
void MainWindow::setVisible(bool visible) {
    if (visible && !shownOnce_) {
        shownOnce_ = true;
        showingErrors([this] { loadSettings(); });
    }
    QWidget::setVisible(visible);
}

Settings MainWindow::currentSettings() const {
    Settings settings;
    const QPoint position = placement_->normalPosition();
    settings.left = position.x();
    settings.top = position.y();
    splitPage_->storeIn(settings);
    joinPage_->storeIn(settings);
    return settings;
}

void MainWindow::applySettings(const Settings& settings) {
    placement_->placeAt({settings.left, settings.top});
    splitPage_->restoreFrom(settings);
    joinPage_->restoreFrom(settings);
}

// A value missing from the file keeps the control's current state; the
// active tab is not stored.
void MainWindow::loadSettings() {
    applySettings(LoadSettings(SettingsFileToLoad(settingsLocation_), AppCaption, currentSettings()));
    tabs_->setCurrentIndex(0);
    chunkSize().applyCheckedPreset();
}

// Run and Analyze save first, so the size they read includes what was typed.
void MainWindow::saveSettings() {
    chunkSize().takeTypedSize();
    SaveSettings(settingsLocation_, AppCaption, currentSettings(), placement_->positionKept());
}

// A size still being typed is checked as leaving the edit checks it, before
// the command uses it: a valid one is brought into range and shown, a
// refused one (now, or on the way to the button) stops the command.
bool MainWindow::typedSizeSettled() {
    if (chunkSize().sizeCheckDue() || chunkSize().sizeEditHasFocus())
        checkTypedChunkSize();
    return !std::exchange(sizeRefused_, false);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!isEnabled()) {
        event->ignore(); // a run is going on; its Cancel is in the progress window
        return;
    }
    // A settings file that cannot be written is reported, and the window
    // closes all the same: the user is never kept from leaving.
    showingErrors([this] { saveSettings(); });
    event->accept();
}

void MainWindow::analyzeCommand() {
    showingErrors([this] { analyze(); });
    finishEnding();
}

void MainWindow::analyze() {
    saveSettings();
    const bool confirmed = splitTabActive() ? splitAnalysisConfirmed() : joinAnalysisConfirmed();
    if (confirmed)
        run();
}

// Throws "Unable to open ..." without showing anything when the file is
// empty or cannot be opened.
bool MainWindow::splitAnalysisConfirmed() {
    SplitAnalysisDialog dialog(this);
    const std::int64_t chunkBytes = std::int64_t{chunkSize().sizeKB()} * 1024;
    dialog.showAnalysis(AnalyzeSplit(splitPage_->filePath(), chunkBytes), thousandsSeparator_);
    dialog.setSplitAllowed(runAction_->isEnabled());
    return dialogs_.execDialog(dialog) == QDialog::Accepted;
}

// A series that does not exist shows 0 files of 0 KB.
bool MainWindow::joinAnalysisConfirmed() {
    JoinAnalysisDialog dialog(this);
    dialog.showCensus(CensusJoin(joinPage_->filePath()), thousandsSeparator_);
    dialog.setJoinAllowed(runAction_->isEnabled());
    return dialogs_.execDialog(dialog) == QDialog::Accepted;
}

void MainWindow::runCommand() {
    showingErrors([this] { run(); });
    finishEnding();
}

void MainWindow::run() {
    if (splitTabActive())
        runSplit();
    else
        runJoin();
}

// The page's file must exist; a missing folder is created by the run, once
// the user agrees. False when the user did not.
bool MainWindow::inputsConfirmed(const FilePage& page) {
    const std::string file = page.filePath();
    if (!FileExists(file))
        throw Error(messages::FileDoesNotExist(file));
    const std::string folder = page.folderPath();
    if (DirectoryExists(folder))
        return true;
    return dialogs_.showMessage(this,
                                {FromCore(messages::FolderDoesNotExist(folder)), FromCore(messages::ConfirmCaption),
                                 MessageIcon::Question, MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void MainWindow::runSplit() {
    if (!inputsConfirmed(*splitPage_))
        return;
    saveSettings();
    const SplitRequest request = splitPage_->request();
    RunFrame frame(*this, dialogs_, thousandsSeparator_,
                   FromCore(messages::SplittingCaption(PathRules::native().fileName(request.source))));
    const QScopedValueRollback running(runProgress_, &frame.progress());
    SplitFile(request, frame.progress());
}

void MainWindow::runJoin() {
    if (!inputsConfirmed(*joinPage_))
        return;
    if (joinPage_->deleteChunks() &&
        dialogs_.showMessage(this, {FromCore(messages::ConfirmDeleteChunks), FromCore(messages::ConfirmCaption),
                                    MessageIcon::Question, MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    saveSettings();
    const JoinRequest request = joinPage_->request();
    RunFrame frame(*this, dialogs_, thousandsSeparator_,
                   FromCore(messages::JoiningCaption(StripExtension(request.firstChunk))));
    const QScopedValueRollback running(runProgress_, &frame.progress());
    JoinFiles(request, frame.progress());
}

void MainWindow::browseFileToSplit() {
    if (auto file = dialogs_.openFile(this, QStringLiteral("Select File to Split"), splitPage_->file(), AllFilesFilter))
        splitPage_->setFile(*file);
}

void MainWindow::browseFileToJoin() {
    if (auto file =
            dialogs_.openFile(this, QStringLiteral("Select 1st File to Join"), joinPage_->file(), FirstChunkFilter))
        joinPage_->chooseFirstChunk(*file);
}

void MainWindow::browseDestFolderSplit() {
    browseDestFolder(*splitPage_);
}

void MainWindow::browseDestFolderJoin() {
    browseDestFolder(*joinPage_);
}

// A folder the user asked for that cannot be created is an error.
void MainWindow::browseDestFolder(FilePage& page) {
    showingErrors([&] {
        if (auto folder = dialogs_.selectFolder(this, page.folder()))
            page.setFolder(*folder);
    });
}

void MainWindow::customSizeChosen() {
    updateCommandStates(); // a disabled edit cannot take the focus
    chunkSize().focusSizeEdit();
    // The arrow keys check a radio button before they move the focus onto
    // it: once they are done, go on into the edit.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (chunkSize().customChosen() && chunkSize().customHasFocus())
                chunkSize().focusSizeEdit();
        },
        Qt::QueuedConnection);
}

void MainWindow::checkTypedChunkSize() {
    chunkSize().sizeChecked();
    if (runProgress_) // the run took its size when it started
        return;
    const std::string text = chunkSize().typedSizeWithoutSeparators();
    if (const auto kb = ParseWholeNumber(text)) {
        chunkSize().setSizeKB(*kb); // out of range is brought in, without a message
        return;
    }
    sizeRefused_ = true;
    dialogs_.showMessage(
        this, {FromCore(messages::InvalidChunkSize(text)), FromCore(messages::ErrorCaption), MessageIcon::Error});
    chunkSize().restoreSizeEdit();
}

void MainWindow::showAbout() {
    dialogs_.showMessage(this, {FromCore(AboutText(AppCaption, AboutDescription, AboutFirstYear, AboutSecondYear)),
                                FromCore(messages::AboutCaption), MessageIcon::Information});
}

// While the program is being ended, nobody may be there to answer a box.
void MainWindow::showError(const std::exception& error) {
    if (ending_)
        qWarning("TolvarSplit: %s", error.what());
    else
        dialogs_.showMessage(this, {FromCore(error.what()), FromCore(messages::ErrorCaption), MessageIcon::Error});
}

void MainWindow::endSession() {
    ending_ = true;
    if (runProgress_)
        runProgress_->cancelQuietly();
    // A closed box gives the answer that goes no further (No, Cancel), so
    // whatever asked it unwinds.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && window->isModal())
            window->close();
    QMetaObject::invokeMethod(this, &MainWindow::finishEnding, Qt::QueuedConnection);
}

// Once no command is running any more.
void MainWindow::finishEnding() {
    if (ending_ && !runProgress_)
        close();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

// A file dropped on the window goes where the active tab's browse button
// would put it.
void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    const std::string path = DroppedPath(data->urls().constFirst());
    if (path.empty())
        return;
    openFile(path);
    event->acceptProposedAction();
}

void MainWindow::openFile(const std::string& path) {
    if (splitTabActive())
        splitPage_->setFilePath(path);
    else
        joinPage_->chooseFirstChunkPath(path);
}

} // namespace tolvar::gui
