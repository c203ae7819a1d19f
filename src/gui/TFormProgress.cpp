/*
 * Shows the state of one run and turns the user's wish to stop into a flag the engine can read.
 * Status and progress are stored as they arrive, and processEvents now and then draws them through
 * refresh and lets Qt deliver input. Cancel, Escape and the close button all end in closeEvent,
 * where FormCloseQuery asks and sets Cancelled; the engine learns of it through cancelRequested.
 * FormProgress and Cancelled are globals: ShowProgress must come before a run uses the window, and
 * CloseProgress after the engine has let go of it.
 */
#include "TFormProgress.h"

#include "DesignLayout.h"
#include "LocaleText.h"
#include "MessageBoxes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <limits>

namespace tolvar::gui {

TFormProgress* FormProgress = nullptr;
bool Cancelled = false;

namespace {

TFormProgress::EventsHook& eventsHook() {
    // A local static is built on first use, so the hook can be set before any window exists. While
    // it is empty it tests as false and processEvents skips it.
    static TFormProgress::EventsHook hook;
    return hook;
}

// QProgressBar counts in int; larger ranges are shown in proportion.
constexpr std::int64_t BarSteps = 1 << 30;

} // namespace

TFormProgress::TFormProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"), this)), txtProgress(new QLabel(this)),
      ProgressBar1(new QProgressBar(this)) {
    setObjectName(QStringLiteral("FormProgress"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    txtProgress->setObjectName(QStringLiteral("txtProgress"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    setWindowTitle(QStringLiteral("Dialog"));

    txtProgress->setText(QStringLiteral("Initializing..."));
    txtProgress->setTextFormat(Qt::PlainText);
    ProgressBar1->setOrientation(Qt::Horizontal);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    CancelBtn->setDefault(true);
    CancelBtn->setAutoDefault(true);
    setTabOrder(CancelBtn, ProgressBar1);

    DesignLayout layout;
    layout.add(txtProgress, {8, 8, 293, 13}, DesignLayout::Width::Clip);
    layout.add(ProgressBar1, {8, 24, 293, 16});
    layout.add(CancelBtn, {311, 24, 75, 25});
    layout.measure();
    layout.apply();
    setFixedSize(layout.x(394), layout.y(57));

    winId(); // the frame is known once the window exists, so centre after that
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    connect(CancelBtn, &QPushButton::clicked, this, &TFormProgress::CancelBtnClick);
    FormCreate();
}

void TFormProgress::FormCreate() {
    // Cancelled outlives the window, so a Yes from an earlier run would stop the next one at once
    // if it were not cleared here.
    Cancelled = false;
    FFinished = false;
}

// CanClose arrives as true and is changed only by a No. After a Yes the window closes while the
// engine still has to notice Cancelled and stop.
void TFormProgress::FormCloseQuery(bool& CanClose) {
    if (FFinished)
        return;
    const auto answer = MessageBoxes::show(this, QStringLiteral("Cancel process?"), QStringLiteral("Confirm"),
                                           MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No);
    if (answer == MessageAnswer::Yes)
        Cancelled = true;
    else
        CanClose = false;
}

void TFormProgress::CancelBtnClick() {
    close();
}

// Does not call QDialog::closeEvent, which would call reject(), and that leads back to close().
void TFormProgress::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept(); // hidden, not destroyed: the run still writes to it
    else
        event->ignore();
}

// Escape and every other way a dialog rejects itself is a close request.
void TFormProgress::reject() {
    // The base version would hide the window without asking.
    close();
}

void TFormProgress::setStatus(const Status& status) {
    status_ = status;
    statusSet_ = true;
}

void TFormProgress::repaintStatus() {
    refresh();
    // repaint() draws the label immediately, without waiting for the event loop as the update from
    // setText does.
    txtProgress->repaint();
}

void TFormProgress::setProgress(const Progress& progress) {
    progress_ = progress;
}

void TFormProgress::processEvents() {
    if (auto& hook = eventsHook())
        hook(*this);
    // Reading the clock costs more than a block's bookkeeping: look at it only
    // every few blocks (a few KiB, far below what a person can notice).
    if (++blocksSinceClock_ < BlocksPerClockCheck)
        return;
    // Reset even when the interval has not passed yet. The clock is looked at on calls 1, 17, 33
    // and so on; if call 17 comes too early, the next chance to draw is call 33.
    blocksSinceClock_ = 0;
    if (pumpClock_.isValid() && pumpClock_.elapsed() < PumpIntervalMs)
        return;
    refresh();
    QCoreApplication::processEvents();
    pumpClock_.start(); // time spent in a question box does not count
}

bool TFormProgress::cancelRequested() const {
    return Cancelled;
}

MessageAnswer TFormProgress::showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                         MessageButtons buttons) {
    refresh(); // the box shows over the final state
    // The window is hidden once the user has agreed to cancel, and a hidden window is not used as
    // the owner of a box.
    return MessageBoxes::show(isVisible() ? this : nullptr, FromCore(text), FromCore(caption), icon, buttons);
}

std::string TFormProgress::thousandsSeparator() const {
    return UserThousandsSeparator();
}

void TFormProgress::refresh() {
    if (statusSet_) {
        // Formatting happens here and not in setStatus, so its cost is paid per drawing, not per
        // block.
        const QString text = FromCore(status_.format(UserThousandsSeparator()));
        if (text != txtProgress->text())
            txtProgress->setText(text);
    }

    const std::int64_t max = progress_.maximum;
    const std::int64_t pos = progress_.position;
    if (max <= 0) {
        ProgressBar1->setRange(0, 1); // a zero range would show as "busy"
        ProgressBar1->setValue(0);
    } else if (max <= std::numeric_limits<int>::max()) {
        ProgressBar1->setRange(0, static_cast<int>(max));
        ProgressBar1->setValue(static_cast<int>(pos));
    } else {
        // For a maximum of 3,000,000,000 and a position of 1,500,000,000 the bar stands at
        // 536,870,912 of 1,073,741,824 steps. The division is done in double because position
        // times BarSteps would overflow 64 bits from 8,589,934,592 on.
        ProgressBar1->setRange(0, static_cast<int>(BarSteps));
        ProgressBar1->setValue(static_cast<int>(static_cast<double>(pos) / static_cast<double>(max) * BarSteps));
    }
}

void TFormProgress::setEventsHook(EventsHook hook) {
    eventsHook() = std::move(hook);
}

void ShowProgress() {
    // The window has no parent to free it; CloseProgress does that.
    if (!FormProgress)
        FormProgress = new TFormProgress();
    FormProgress->show();
    FormProgress->raise();
    FormProgress->activateWindow();
}

void CloseProgress() {
    if (!FormProgress)
        return;
    TFormProgress* window = FormProgress;
    // FFinished is set first so that a close request from now on asks nothing, and the global is
    // cleared before the delete so that nothing can reach a half-destroyed window through it.
    window->FFinished = true;
    FormProgress = nullptr;
    delete window;
}

} // namespace tolvar::gui
