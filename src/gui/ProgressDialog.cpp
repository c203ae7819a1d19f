#include "ProgressDialog.h"

#include "DesignLayout.h"
#include "LocaleText.h"
#include "ScreenSnap.h"
#include "UserDialogs.h"
#include "text/Messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <limits>
#include <utility>

namespace tolvar::gui {

namespace {

// QProgressBar counts in int; larger ranges are shown in proportion.
constexpr std::int64_t BarSteps = 1 << 30;

} // namespace

ProgressDialog::ProgressDialog(UserDialogs& dialogs, std::string thousandsSeparator, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs), thousandsSeparator_(std::move(thousandsSeparator)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)), statusLabel_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("FormProgress"));
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));
    statusLabel_->setObjectName(QStringLiteral("txtProgress"));
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    setWindowTitle(QStringLiteral("Dialog"));

    statusLabel_->setText(FromCore(messages::InitializingStatus));
    statusLabel_->setTextFormat(Qt::PlainText);
    bar_->setOrientation(Qt::Horizontal);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    cancelButton_->setDefault(true);
    cancelButton_->setAutoDefault(true);
    setTabOrder(cancelButton_, bar_);

    DesignLayout layout;
    layout.add(statusLabel_, {8, 8, 293, 13}, DesignLayout::Width::Clip);
    layout.add(bar_, {8, 24, 293, 16});
    layout.add(cancelButton_, {311, 24, 75, 25});
    layout.measure();
    layout.apply();
    setFixedSize(layout.x(394), layout.y(57));

    winId(); // the frame is known once the window exists, so centre after that
    CentreOnScreen(*this);

    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
}

void ProgressDialog::present() {
    show();
    raise();
    activateWindow();
}

bool ProgressDialog::closeConfirmed() {
    if (finished_)
        return true;
    const MessageAnswer answer =
        dialogs_.showMessage(this, {FromCore(messages::ConfirmCancel), FromCore(messages::ConfirmCaption),
                                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No});
    if (answer != MessageAnswer::Yes)
        return false;
    cancelRequested_ = true;
    return true;
}

void ProgressDialog::cancelQuietly() {
    cancelRequested_ = true;
    quiet_ = true;
    hide();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (closeConfirmed())
        event->accept(); // hidden, not destroyed: the run still writes to it
    else
        event->ignore();
}

// Escape and every other way a dialog rejects itself is a close request.
void ProgressDialog::reject() {
    close();
}

void ProgressDialog::setStatus(const Status& status) {
    status_ = status;
    statusSet_ = true;
}

void ProgressDialog::repaintStatus() {
    refresh();
    statusLabel_->repaint();
}

void ProgressDialog::setProgress(const Progress& progress) {
    progress_ = progress;
}

void ProgressDialog::processEvents() {
    emit aboutToProcessEvents();
    // Reading the clock costs more than a block's bookkeeping: look at it only
    // every few blocks (a few KiB, far below what a person can notice).
    if (++blocksSinceClock_ < BlocksPerClockCheck)
        return;
    blocksSinceClock_ = 0;
    if (pumpClock_.isValid() && pumpClock_.elapsed() < PumpIntervalMs)
        return;
    refresh();
    QCoreApplication::processEvents();
    pumpClock_.start(); // time spent in a question box does not count
}

bool ProgressDialog::cancelRequested() const {
    return cancelRequested_;
}

MessageAnswer ProgressDialog::showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                          MessageButtons buttons) {
    if (quiet_) {
        switch (buttons) {
        case MessageButtons::OkCancel: return MessageAnswer::Cancel;
        case MessageButtons::YesNo: return MessageAnswer::No;
        case MessageButtons::Ok: break;
        }
        return MessageAnswer::Ok;
    }
    refresh(); // the box shows over the final state
    return dialogs_.showMessage(isVisible() ? this : nullptr, {FromCore(text), FromCore(caption), icon, buttons});
}

std::string ProgressDialog::thousandsSeparator() const {
    return thousandsSeparator_;
}

void ProgressDialog::refresh() {
    if (statusSet_) {
        const QString text = FromCore(status_.format(thousandsSeparator_));
        if (text != statusLabel_->text())
            statusLabel_->setText(text);
    }

    const std::int64_t max = progress_.maximum;
    const std::int64_t pos = progress_.position;
    if (max <= 0) {
        bar_->setRange(0, 1); // a zero range would show as "busy"
        bar_->setValue(0);
    } else if (max <= std::numeric_limits<int>::max()) {
        bar_->setRange(0, static_cast<int>(max));
        bar_->setValue(static_cast<int>(pos));
    } else {
        bar_->setRange(0, static_cast<int>(BarSteps));
        bar_->setValue(static_cast<int>(static_cast<double>(pos) / static_cast<double>(max) * BarSteps));
    }
}

} // namespace tolvar::gui
