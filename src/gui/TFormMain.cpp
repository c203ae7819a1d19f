#include "TFormMain.h"

#include "ActionButton.h"
#include "AppInfo.h"
#include "DesignLayout.h"
#include "LocaleText.h"
#include "PathRules.h"
#include "ScreenSnap.h"
#include "Settings.h"
#include "TUpDown.h"
#include "TabIcons.h"
#include "TolvarApps.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace tolvar::gui {

namespace {

using Width = DesignLayout::Width;

template <class W, class... Args> W* Make(QWidget* parent, const char* name, Args&&... args) {
    auto* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QFrame* MakeBevel(QWidget* page, const char* name) {
    auto* bevel = Make<QFrame>(page, name);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel->lower();
    return bevel;
}

// Room between the lowest control of a page and the page's edge, and the
// tab control's own frame around a page, in design pixels.
constexpr int PageMargin = 8;
constexpr int PageFrame = 4;

} // namespace

TFormMain::TFormMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(AppCaption));
    setAcceptDrops(true);
    createControls();
    arrangeControls();
    orderTabs();
    connectHandlers();
    placeAt({192, 103});
    FormCreate();
    ActRunUpdate();
}

TFormMain::~TFormMain() {
    FormDestroy();
}

void TFormMain::createControls() {
    PageControl1 = Make<QTabWidget>(this, "PageControl1");
    PageControl1->tabBar()->setAttribute(Qt::WA_Hover); // tabs light up under the mouse
    TabSheet1 = Make<QWidget>(nullptr, "TabSheet1");
    TabSheet2 = Make<QWidget>(nullptr, "TabSheet2");
    PageControl1->addTab(TabSheet1, SplitTabIcon(), QStringLiteral("Split"));
    PageControl1->addTab(TabSheet2, JoinTabIcon(), QStringLiteral("Join"));
    PageControl1->setIconSize({16, 16});
    createSplitTab();
    createJoinTab();

    ActAnalyze = Make<QAction>(this, "ActAnalyze", QStringLiteral("A&nalyze"));
    ActRun = Make<QAction>(this, "ActRun", QStringLiteral("&Run"));
    BtnAnalyze = Make<QPushButton>(this, "BtnAnalyze");
    BtnRun = Make<QPushButton>(this, "BtnRun");
    BtnAbout = Make<QPushButton>(this, "BtnAbout", QStringLiteral("&About"));
    BtnExit = Make<QPushButton>(this, "BtnExit", QStringLiteral("E&xit"));
    FollowAction(BtnAnalyze, ActAnalyze);
    FollowAction(BtnRun, ActRun);
    for (QPushButton* button : {BtnAnalyze, BtnRun, BtnAbout, BtnExit}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void TFormMain::createSplitTab() {
    QWidget* page = TabSheet1;
    Bevel1 = MakeBevel(page, "Bevel1");
    Label1 = Make<QLabel>(page, "Label1", QStringLiteral("&File to split:"));
    edFileToSplit = Make<QLineEdit>(page, "edFileToSplit");
    BtnFileToSplit = Make<QPushButton>(page, "BtnFileToSplit", QStringLiteral("..."));
    Label2 = Make<QLabel>(page, "Label2", QStringLiteral("Destination &directory for splitted files:"));
    edDestFolderSplit = Make<QLineEdit>(page, "edDestFolderSplit");
    BtnDestFolderSplit = Make<QPushButton>(page, "BtnDestFolderSplit", QStringLiteral("..."));
    gbChunkSize = Make<QGroupBox>(page, "gbChunkSize", QStringLiteral(" Chunk Size "));
    cb1440 = Make<QRadioButton>(gbChunkSize, "cb1440", Text("1.&44 MB (3.5\" FD-HD)"));
    cb720 = Make<QRadioButton>(gbChunkSize, "cb720", Text("&720 KB (3.5\" FD-DD)"));
    cb1200 = Make<QRadioButton>(gbChunkSize, "cb1200", Text("1.&2 MB (5\u00bc\" FD-HD)"));
    cb360 = Make<QRadioButton>(gbChunkSize, "cb360", Text("&360 KB (5\u00bc\" FD-DD)"));
    cbCustom = Make<QRadioButton>(gbChunkSize, "cbCustom", QStringLiteral("C&ustom:"));
    edSize = Make<QLineEdit>(gbChunkSize, "edSize");
    UpDown1 = Make<TUpDown>(gbChunkSize, "UpDown1");
    Label3 = Make<QLabel>(gbChunkSize, "Label3", QStringLiteral("KB"));
    cbCreateBatch =
        Make<QCheckBox>(page, "cbCreateBatch", QStringLiteral("Create &batch file for joining from command prompt"));
    cbPaddedZero = Make<QCheckBox>(page, "cbPaddedZero",
                                   QStringLiteral("Use padded &zero in file extension (ex: bigfile.zip.001)"));

    Label1->setBuddy(edFileToSplit);
    Label2->setBuddy(edDestFolderSplit);
    cb1440->setChecked(true);
    UpDown1->setRange(MinChunkKB, MaxChunkKB);
    UpDown1->setAssociate(edSize);
    UpDown1->setPosition(1440);
    cbPaddedZero->setChecked(true);
    page->installEventFilter(this);
    edSize->installEventFilter(this);
}

void TFormMain::createJoinTab() {
    QWidget* page = TabSheet2;
    Bevel2 = MakeBevel(page, "Bevel2");
    Label4 = Make<QLabel>(page, "Label4", QStringLiteral("&1st file to join:"));
    edFileToJoin = Make<QLineEdit>(page, "edFileToJoin");
    BtnFileToJoin = Make<QPushButton>(page, "BtnFileToJoin", QStringLiteral("..."));
    Label5 = Make<QLabel>(page, "Label5", QStringLiteral("Destination &directory for joined file:"));
    edDestFolderJoin = Make<QLineEdit>(page, "edDestFolderJoin");
    BtnDestFolderJoin = Make<QPushButton>(page, "BtnDestFolderJoin", QStringLiteral("..."));
    cbDelete = Make<QCheckBox>(page, "cbDelete", QStringLiteral("D&elete splitted files after joined"));
    Label4->setBuddy(edFileToJoin);
    Label5->setBuddy(edDestFolderJoin);
    page->installEventFilter(this);
}

// The design's pixels, stretched where the machine's font needs more room.
// Edits end one pixel before the button beside them, so nothing overlaps.
void TFormMain::arrangeControls() {
    DesignLayout layout;
    layout.add(PageControl1, {8, 8, 315, 277});
    layout.add(BtnAnalyze, {8, 294, 75, 25});
    layout.add(BtnRun, {88, 294, 75, 25});
    layout.add(BtnAbout, {168, 294, 75, 25});
    layout.add(BtnExit, {248, 294, 75, 25});

    layout.add(Label1, {12, 12, 0, 13}, Width::FitText);
    layout.add(edFileToSplit, {12, 28, 262, 21});
    layout.add(BtnFileToSplit, {274, 28, 21, 21});
    layout.add(Label2, {12, 56, 0, 13}, Width::FitText);
    layout.add(edDestFolderSplit, {12, 72, 262, 21});
    layout.add(BtnDestFolderSplit, {274, 72, 21, 21});
    layout.add(gbChunkSize, {12, 100, 283, 93});
    layout.add(cb1440, {12, 20, 129, 17});
    layout.add(cb720, {144, 20, 125, 17});
    layout.add(cb1200, {12, 40, 129, 17});
    layout.add(cb360, {144, 40, 125, 17});
    layout.add(cbCustom, {12, 61, 64, 17});
    layout.add(edSize, {76, 60, 65, 21});
    layout.add(UpDown1, {141, 60, 15, 21});
    layout.add(Label3, {164, 65, 0, 13}, Width::FitText);
    layout.add(cbCreateBatch, {12, 204, 265, 17});
    layout.add(cbPaddedZero, {12, 224, 281, 17});

    layout.add(Label4, {12, 12, 0, 13}, Width::FitText);
    layout.add(edFileToJoin, {12, 28, 262, 21});
    layout.add(BtnFileToJoin, {274, 28, 21, 21});
    layout.add(Label5, {12, 56, 0, 13}, Width::FitText);
    layout.add(edDestFolderJoin, {12, 72, 262, 21});
    layout.add(BtnDestFolderJoin, {274, 72, 21, 21});
    layout.add(cbDelete, {12, 224, 173, 17});
    layout.measure();
    layout.apply();

    // The tab control's own parts (tab row, frame) do not stretch with the
    // font; grow it where the pages would not hold their controls.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageControl1) + PageFrame;
    const int needWidth = layout.x(295 + 12) + 2 * frame;
    const int needHeight = layout.y(241 + PageMargin) + PageControl1->tabBar()->sizeHint().height() + 2 * frame;
    QRect tabs = PageControl1->geometry();
    const int growX = std::max(0, needWidth - tabs.width());
    const int growY = std::max(0, needHeight - tabs.height());
    tabs.setSize(tabs.size() + QSize(growX, growY));
    PageControl1->setGeometry(tabs);
    for (QPushButton* button : {BtnAnalyze, BtnRun, BtnAbout, BtnExit})
        button->move(button->x() + (button == BtnExit ? growX : 0), button->y() + growY);
    setFixedSize(layout.x(331) + growX, layout.y(326) + growY);
}

void TFormMain::orderTabs() {
    QWidget* const chain[] = {PageControl1,
                              edFileToSplit,
                              BtnFileToSplit,
                              edDestFolderSplit,
                              BtnDestFolderSplit,
                              cb1440,
                              cb720,
                              cb1200,
                              cb360,
                              cbCustom,
                              edSize,
                              cbCreateBatch,
                              cbPaddedZero,
                              edFileToJoin,
                              BtnFileToJoin,
                              edDestFolderJoin,
                              BtnDestFolderJoin,
                              cbDelete,
                              BtnAnalyze,
                              BtnRun,
                              BtnAbout,
                              BtnExit};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TFormMain::FormCreate() {
    // The caption is also the application's title: the taskbar shows the
    // window's title, and the batch script and settings use AppTitle.
    AppTitle = ToCore(windowTitle());
    PageControl1->setCurrentIndex(0);
}

void TFormMain::FormDestroy() {}

// The settings are loaded as the window is first shown, before it reaches
// the screen, so that the window system places it where it was saved.
void TFormMain::setVisible(bool visible) {
    if (visible && !shownOnce_) {
        shownOnce_ = true;
        guarded(this, [this] { FormShow(); });
    }
    QWidget::setVisible(visible);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!isEnabled()) {
        event->ignore(); // a run is going on; its Cancel is in the progress window
        return;
    }
    // A settings file that cannot be written is reported, and the window
    // closes all the same: the user is never kept from leaving.
    guarded(this, [this] { FormClose(); });
    event->accept();
}

void TFormMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowNoState && isVisible()) {
        everNormal_ = true;
        normalPos_ = pos();
    }
    QWidget::changeEvent(event);
}

// Dragged near an edge of the work area, the window snaps to it. Only moves
// made by the user count; a position the program sets stays as it is.
void TFormMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (windowState() != Qt::WindowNoState)
        return;
    if (isVisible())
        everNormal_ = true;
    normalPos_ = pos();
    // The window system reports the program's own moves back as well.
    // While the window manager frames a new window it reports passing
    // positions; only a window the user is dragging, which is active, snaps.
    if (!event->spontaneous() || !isVisible() || !isActiveWindow() || pos() == placedPos_)
        return;
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QPoint snapped = SnapToWorkArea(frameGeometry(), screen->availableGeometry(), SnapDistance);
    if (snapped != frameGeometry().topLeft())
        move(snapped);
}

void TFormMain::placeAt(const QPoint& position) {
    placedPos_ = position;
    move(position);
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

// A file dropped on the window goes where the active tab's browse button
// would put it.
void TFormMain::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(data->urls().constFirst().toLocalFile());
    if (path.isEmpty())
        return;
    if (PageControl1->currentIndex() == 0) {
        edFileToSplit->setText(path);
    } else {
        edFileToJoin->setText(path);
        if (edDestFolderJoin->text().isEmpty())
            edDestFolderJoin->setText(FromCore(PathRules::native().folderPart(ToCore(path))));
    }
    event->acceptProposedAction();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == TabSheet1 || watched == TabSheet2)) {
        auto* page = static_cast<QWidget*>(watched);
        (page == TabSheet1 ? Bevel1 : Bevel2)->setGeometry(page->rect());
    } else if (watched == edSize && event->type() == QEvent::FocusOut) {
        // Leaving the edit for another control checks it; switching to
        // another window or opening a menu does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { guarded(edSize, [this] { edSizeExit(); }); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvar::gui
