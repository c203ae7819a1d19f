#include "ProgressDialog.h"

#include "DesignLayout.h"
#include "LocaleText.h"
#include "ScreenSnap.h"
#include "UserDialogs.h"
#include "WindowTexts.h"
#include "text/Messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

namespace tolvar::gui {

using namespace app;

ProgressDialog::ProgressDialog(UserDialogs& dialogs, std::string thousandsSeparator, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      RunProgress(static_cast<ProgressView&>(*this), std::move(thousandsSeparator)), dialogs_(dialogs),
      cancelButton_(new QPushButton(QString::fromUtf8(texts::CancelButton), this)), statusLabel_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("FormProgress"));
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));
    statusLabel_->setObjectName(QStringLiteral("txtProgress"));
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    setWindowTitle(QString::fromUtf8(texts::ProgressCaption));

    statusLabel_->setText(FromCore(messages::InitializingStatus));
    statusLabel_->setTextFormat(Qt::PlainText);
    bar_->setOrientation(Qt::Horizontal);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    cancelButton_->setDefault(true);
    cancelButton_->setAutoDefault(true);
    setTabOrder(cancelButton_, bar_);

    DesignLayout design;
    design.addAll(*this, layout::ProgressWindow());
    design.measure();
    design.apply();
    setFixedSize(design.x(layout::ProgressClient.width), design.y(layout::ProgressClient.height));

    winId(); // the frame is known once the window exists, so centre after that
    CentreOnScreen(*this);

    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
}

void ProgressDialog::present() {
    show();
    raise();
    activateWindow();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (closeRequested())
        event->accept(); // hidden, not destroyed: the run still writes to it
    else
        event->ignore();
}

// Escape and every other way a dialog rejects itself is a close request.
void ProgressDialog::reject() {
    close();
}

void ProgressDialog::beforeEvents() {
    emit aboutToProcessEvents();
}

void ProgressDialog::showStatus(const std::string& text) {
    const QString shown = FromCore(text);
    if (shown != statusLabel_->text())
        statusLabel_->setText(shown);
}

void ProgressDialog::showBar(int position, int maximum) {
    bar_->setRange(0, maximum);
    bar_->setValue(position);
}

void ProgressDialog::drawStatusNow() {
    statusLabel_->repaint();
}

void ProgressDialog::handleInput() {
    QCoreApplication::processEvents();
}

void ProgressDialog::hideWindow() {
    hide();
}

MessageAnswer ProgressDialog::ask(const Message& message) {
    QWidget* over = isVisible() ? this : nullptr;
    return dialogs_.showMessage(over, {FromCore(message.text), FromCore(message.caption), message.icon, message.buttons,
                                       message.defaultAnswer});
}

} // namespace tolvar::gui
