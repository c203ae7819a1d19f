/*
 * Builds the main window and stands between its controls and presenter_. Signals from the controls
 * become calls to the presenter, and the presenter works back through the methods from path()
 * down, which read or set the controls and put questions to the user through dialogs_. File names
 * cross that border as the core's bytes and other texts are converted on the way. The window keeps
 * little state of its own, so the controls themselves hold the current paths, options and sizes.
 */
#include "MainWindow.h"

#include "ActionButton.h"
#include "ChunkSizeBox.h"
#include "DesignLayout.h"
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
#include "WindowLayouts.h"
#include "WindowPlacement.h"
#include "text/AppInfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace tolvar::gui {

using namespace app;

namespace {

// The name of a dropped file; empty for anything but a local file. The URL
// keeps bytes that are not valid UTF-8 percent-encoded, so the name is taken
// from them, not from the decoded text.
std::string DroppedPath(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
#ifndef _WIN32
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and decoding gives back
    // the exact bytes: "/tmp/a%20b" becomes "/tmp/a b", and %FF the single byte 0xFF. A URL with a
    // host goes through toLocalFile below, which keeps the host in the name.
    if (url.host().isEmpty())
        return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
    return ToCore(QDir::toNativeSeparators(url.toLocalFile()));
}

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

MainWindow::MainWindow(SettingsLocation settingsLocation, UserDialogs& dialogs, std::string thousandsSeparator,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs), placement_(new WindowPlacement(*this)),
      presenter_(*this, std::move(settingsLocation), std::move(thousandsSeparator)) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(AppCaption));
    setAcceptDrops(true);
    // The order matters: arrangeControls finds the controls by name, orderTabs and connectControls
    // use their pointers, and the first updateCommandStates needs controls it can read and
    // commands it can enable.
    createControls();
    arrangeControls();
    orderTabs();
    connectControls();
    placement_->placeAt({layout::DesignLeft, layout::DesignTop});
    presenter_.updateCommandStates();
}

void MainWindow::createControls() {
    tabs_ = MakeNamed<QTabWidget>(this, "PageControl1");
    tabs_->tabBar()->setAttribute(Qt::WA_Hover); // tabs light up under the mouse
    // The separator is asked of the presenter because the constructor has moved its own argument
    // there.
    splitPage_ = new SplitPage(presenter_.thousandsSeparator());
    joinPage_ = new JoinPage;
    // Split must be added first: activeTab and setActiveTab take index 0 for Split and 1 for Join.
    // The tab widget becomes the owner of both pages.
    tabs_->addTab(splitPage_, SplitTabIcon(), Text(texts::SplitTab));
    tabs_->addTab(joinPage_, JoinTabIcon(), Text(texts::JoinTab));
    tabs_->setIconSize({layout::TabIconSize, layout::TabIconSize});

    analyzeAction_ = MakeNamed<QAction>(this, "ActAnalyze", Text(texts::MainControl("BtnAnalyze").caption));
    runAction_ = MakeNamed<QAction>(this, "ActRun", Text(texts::MainControl("BtnRun").caption));
    analyzeButton_ = MakeNamed<QPushButton>(this, "BtnAnalyze");
    runButton_ = MakeNamed<QPushButton>(this, "BtnRun");
    aboutButton_ = MakeCaptioned<QPushButton>(this, "BtnAbout");
    exitButton_ = MakeCaptioned<QPushButton>(this, "BtnExit");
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
    DesignLayout design;
    // Places the controls by the window's table; the measured factors are used again below for
    // distances that belong to no single control.
    design.addAll(*this, layout::MainWindow());
    design.measure();
    design.apply();

    // The tab control's own parts (tab row, frame) do not stretch with the
    // font; grow it where the pages would not hold their controls. The
    // checksum box's row then adds the same height to the tab control and
    // the window, and moves the buttons below the tabs down by as much;
    // nothing else moves.
    using namespace layout;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs_) + PageFrame;
    // The frame is counted twice, once for each side; the height below also includes the tab row,
    // whose size comes from the style and font and not from the design.
    const int needWidth = design.x(PageContentRight + PageLeftMargin) + 2 * frame;
    const int needHeight = design.y(PageContentBottom + PageMargin) + tabs_->tabBar()->sizeHint().height() + 2 * frame;
    // Taken as the difference of two scaled edges, as DesignLayout::map does, so that rounding
    // agrees with the controls placed around the row.
    const int optionRow = design.y(PageContentBottom + OptionRow) - design.y(PageContentBottom);
    QRect tabs = tabs_->geometry();
    const int growX = std::max(0, needWidth - tabs.width());
    // If the pages need 330 pixels, the tab control has 300 and the option row takes 24, growY is
    // 30 + 24 = 54. A tab control that is already large enough grows by the 24 alone.
    const int growY = std::max(0, needHeight - tabs.height()) + optionRow;
    tabs.setSize(tabs.size() + QSize(growX, growY));
    tabs_->setGeometry(tabs);
    // All four buttons move down, but only Exit moves right, which keeps its distance from the
    // window's right edge.
    for (QPushButton* button : {analyzeButton_, runButton_, aboutButton_, exitButton_})
        button->move(button->x() + (button == exitButton_ ? growX : 0), button->y() + growY);
    setFixedSize(design.x(MainClient.width) + growX, design.y(MainClient.height) + growY);
}

void MainWindow::orderTabs() {
    // setTabOrder links just two widgets at a time, so the whole chain is built first and then
    // linked pair by pair from the front; a control left out of focusOrder would get no fixed
    // place in it.
    QList<QWidget*> chain{tabs_};
    chain << splitPage_->focusOrder() << joinPage_->focusOrder();
    chain << analyzeButton_ << runButton_ << aboutButton_ << exitButton_;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Each control passes what the user did to the presenter, which decides.
void MainWindow::connectControls() {
    MainPresenter* presenter = &presenter_;
    connect(splitPage_, &FilePage::browseFileClicked, this, [presenter] { presenter->browseFileToSplit(); });
    connect(splitPage_, &FilePage::browseFolderClicked, this, [presenter] { presenter->browseDestFolderSplit(); });
    connect(joinPage_, &FilePage::browseFileClicked, this, [presenter] { presenter->browseFileToJoin(); });
    connect(joinPage_, &FilePage::browseFolderClicked, this, [presenter] { presenter->browseDestFolderJoin(); });
    connect(aboutButton_, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    // The presenter hears of the new code before the focus move is queued, so its reaction to the
    // choice is finished by the time the edit is to receive the focus.
    connect(&chunkSize(), &ChunkSizeBox::chunkChosen, this, [this](int code) {
        presenter_.chunkCodeChosen(code);
        if (code == ChunkCustom)
            customChosen();
    });
    connect(&chunkSize(), &ChunkSizeBox::sizeEditLosing, this, [presenter] { presenter->sizeEditLosingFocus(); });
    connect(&chunkSize(), &ChunkSizeBox::sizeEditLeft, this, [presenter] { presenter->sizeEditLeft(); });

    // A click or an accelerator first takes the focus from the size edit,
    // whose check then runs before the command (see commandClicked).
    connect(analyzeAction_, &QAction::triggered, this, [presenter] { presenter->analyzeCommand(); });
    connect(runAction_, &QAction::triggered, this, [presenter] { presenter->runCommand(); });
    // A button reports twice: pressed when the mouse goes down and clicked on release, so the
    // presenter knows that a command is coming before it is asked to carry it out. The actions
    // above call the commands directly.
    for (auto [button, command] : {std::pair{analyzeButton_, Command::Analyze}, std::pair{runButton_, Command::Run}}) {
        connect(button, &QPushButton::pressed, this, [presenter] { presenter->commandPressed(); });
        connect(button, &QPushButton::clicked, this, [presenter, command] { presenter->commandClicked(command); });
    }

    // The enabling rule follows every input it depends on.
    connect(splitPage_, &FilePage::pathsEdited, this, &MainWindow::updateCommandStates);
    connect(joinPage_, &FilePage::pathsEdited, this, &MainWindow::updateCommandStates);
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::updateCommandStates);
}

// The arrow keys check a radio button before they move the focus onto it:
// once they are done, go on into the edit.
void MainWindow::customChosen() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Both conditions are tested when the queued call runs, not when it is posted, because
            // the user may have chosen another size or left the group in between.
            if (chunkSize().customChosen() && chunkSize().customHasFocus())
                chunkSize().focusSizeEdit();
        },
        Qt::QueuedConnection);
}

ChunkSizeBox& MainWindow::chunkSize() {
    return splitPage_->chunkSize();
}

void MainWindow::setVisible(bool visible) {
    // windowShown runs once, before the window first appears, so what it changes is in place
    // without a visible jump. The flag is set beforehand, so a nested call to setVisible does not
    // run it again.
    if (visible && !shownOnce_) {
        shownOnce_ = true;
        presenter_.windowShown();
    }
    QWidget::setVisible(visible);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A disabled window stands for a run in progress. Ignoring the event keeps the window open,
    // and windowClosing is not called for an attempt that was refused.
    if (!isEnabled()) {
        event->ignore(); // a run is going on; its Cancel is in the progress window
        return;
    }
    presenter_.windowClosing();
    event->accept();
}

void MainWindow::endSession() {
    presenter_.endSession();
    // Queued, so finishEnding runs from a later turn of the event loop, after the caller of
    // endSession has returned. Having this window as context drops the call if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { presenter_.finishEnding(); }, Qt::QueuedConnection);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* dragged = event->mimeData();
    // Only the first URL is looked at, here and in dropEvent. Without the acceptance Qt would send
    // no drop for this drag.
    if (dragged->hasUrls() && !dragged->urls().isEmpty() && dragged->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData* dropped = event->mimeData();
    if (!dropped->hasUrls() || dropped->urls().isEmpty())
        return;
    const std::string path = DroppedPath(dropped->urls().constFirst());
    // A URL that is no local file gives an empty path and is left unaccepted.
    if (path.empty())
        return;
    presenter_.openFile(path);
    event->acceptProposedAction();
}

// app::MainView

std::string MainWindow::path(PathField field) const {
    switch (field) {
    case PathField::FileToSplit: return splitPage_->filePath();
    case PathField::DestFolderSplit: return splitPage_->folderPath();
    case PathField::FileToJoin: return joinPage_->filePath();
    case PathField::DestFolderJoin: break;
    }
    // The last field is answered after the switch, so every way through the function returns a
    // value.
    return joinPage_->folderPath();
}

// Hands the bytes to the pages' path setters and does not convert them with FromCore, so that
// path() can give back a name the system's encoding cannot show.
void MainWindow::setPath(PathField field, const std::string& path) {
    switch (field) {
    case PathField::FileToSplit: splitPage_->setFilePath(path); return;
    case PathField::DestFolderSplit: splitPage_->setFolderPath(path); return;
    case PathField::FileToJoin: joinPage_->setFilePath(path); return;
    case PathField::DestFolderJoin: joinPage_->setFolderPath(path); return;
    }
}

namespace {

// The one mapping from option to check box, shared by option() and setOption(), so reading and
// setting cannot drift apart. A new option needs its case here, or it would land on the delete
// box.
QCheckBox& OptionBox(SplitPage& split, JoinPage& join, Option option) {
    switch (option) {
    case Option::CreateBatch: return split.createBatch();
    case Option::PaddedZero: return split.paddedZero();
    case Option::CreateChecksum: return split.createChecksum();
    case Option::DeleteChunks: break;
    }
    return join.deleteChunks();
}

} // namespace

bool MainWindow::option(Option option) const {
    return OptionBox(*splitPage_, *joinPage_, option).isChecked();
}

void MainWindow::setOption(Option option, bool checked) {
    OptionBox(*splitPage_, *joinPage_, option).setChecked(checked);
}

Tab MainWindow::activeTab() const {
    return tabs_->currentIndex() == 0 ? Tab::Split : Tab::Join;
}

void MainWindow::setActiveTab(Tab tab) {
    tabs_->setCurrentIndex(tab == Tab::Split ? 0 : 1);
}

int MainWindow::chunkCode() const {
    // The const getters go through splitPage_ because the window's own chunkSize() is not const.
    return splitPage_->chunkSize().chunkCode();
}

void MainWindow::setChunkCode(int code) {
    chunkSize().setChunkCode(code);
}

int MainWindow::sizeKB() const {
    return splitPage_->chunkSize().sizeKB();
}

void MainWindow::setSizeKB(std::int64_t kb) {
    chunkSize().setSizeKB(kb);
}

void MainWindow::takeTypedSize() {
    chunkSize().takeTypedSize();
}

std::string MainWindow::sizeText() const {
    return ToCore(splitPage_->chunkSize().sizeText());
}

void MainWindow::setSizeText(const std::string& text) {
    chunkSize().setSizeText(FromCore(text));
}

void MainWindow::focusSizeEdit() {
    chunkSize().focusSizeEdit();
}

bool MainWindow::sizeEditHasFocus() const {
    return splitPage_->chunkSize().sizeEditHasFocus();
}

void MainWindow::setSizeEditEnabled(bool enabled) {
    chunkSize().setSizeEditEnabled(enabled);
}

// Acts on the actions, not on the buttons, which were tied to them by FollowAction.
void MainWindow::setCommandEnabled(Command command, bool enabled) {
    (command == Command::Analyze ? analyzeAction_ : runAction_)->setEnabled(enabled);
}

WindowPosition MainWindow::position() const {
    const QPoint position = placement_->normalPosition();
    return {position.x(), position.y()};
}

void MainWindow::placeAt(WindowPosition position) {
    placement_->placeAt({position.left, position.top});
}

bool MainWindow::positionKept() const {
    return placement_->positionKept();
}

MessageAnswer MainWindow::ask(const Message& message) {
    return dialogs_.showMessage(this, {FromCore(message.text), FromCore(message.caption), message.icon, message.buttons,
                                       message.defaultAnswer});
}

std::optional<std::string> MainWindow::pickFile(const FileQuestion& question) {
    // The title and filter are the program's own UTF-8 texts, while the start is a file name in
    // the system's encoding, hence the two different conversions.
    const auto file =
        dialogs_.openFile(this, Text(question.title.c_str()), FromCore(question.start), Text(question.filter.c_str()));
    if (!file)
        return std::nullopt;
    return ToCore(*file);
}

std::optional<std::string> MainWindow::pickFolder(const std::string& start) {
    const auto folder = dialogs_.selectFolder(this, FromCore(start));
    if (!folder)
        return std::nullopt;
    return ToCore(*folder);
}

bool MainWindow::confirmSplitAnalysis(const SplitAnalysisSheet& sheet) {
    // The dialog lives only for this question. Anything but Accepted, such as Close or closing the
    // box, counts as no; the join question below works the same way.
    SplitAnalysisDialog dialog(this);
    dialog.showSheet(sheet);
    return dialogs_.execDialog(dialog) == QDialog::Accepted;
}

bool MainWindow::confirmJoinAnalysis(const JoinAnalysisSheet& sheet) {
    JoinAnalysisDialog dialog(this);
    dialog.showSheet(sheet);
    return dialogs_.execDialog(dialog) == QDialog::Accepted;
}

// The caller owns the returned window and decides how long it lives.
std::unique_ptr<RunWindow> MainWindow::beginRun(const std::string& caption) {
    return std::make_unique<RunFrame>(*this, dialogs_, presenter_.thousandsSeparator(), FromCore(caption));
}

// A closed box gives the answer that goes no further (No, Cancel), so
// whatever asked it unwinds.
void MainWindow::closeDialogs() {
    // Hidden windows, windows that are not modal and the main window itself are passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && window->isModal())
            window->close();
}

void MainWindow::closeWindow() {
    // Takes the same way as the user's own closing, so closeEvent can still refuse it during a
    // run.
    close();
}

} // namespace tolvar::gui
