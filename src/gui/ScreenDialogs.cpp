/*
 * Turns the program's own message and file requests into modal Qt dialogs and their results back
 * into the program's terms. A message passes through IconOf, ButtonsOf and ButtonOf on its way to
 * the box, and AnswerOf maps the pressed button back. Nothing is kept between calls: showMessage,
 * openFile and selectFolder each build their dialog on the stack for one call.
 */
#include "ScreenDialogs.h"

#include "FolderDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tolvar::gui {

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButton ButtonOf(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Cancel has no case of its own and ends in the default: an OkCancel box then gives Cancel, while
// in a YesNo box any unlisted result counts as No.
MessageAnswer AnswerOf(int button, MessageButtons buttons) {
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default:
        // Closed without a button: the box's own way of saying "not OK".
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
}

} // namespace

QString WithLineBreaks(const QString& text) {
    QString result = text;
    // Pairs go first: if single \r were replaced first, "a\r\nb" would end up with two line breaks
    // instead of one.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

MessageAnswer ScreenDialogs::showMessage(QWidget* parent, const MessageRequest& message) {
    QMessageBox box(IconOf(message.icon), message.caption, WithLineBreaks(message.text), ButtonsOf(message.buttons),
                    parent);
    box.setWindowModality(Qt::ApplicationModal);
    // Plain text keeps Qt from guessing at rich text, so a < in a file name shows as it is.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(ButtonOf(message.defaultAnswer));
    return AnswerOf(box.exec(), message.buttons);
}

std::optional<QString> ScreenDialogs::openFile(QWidget* parent, const QString& title, const QString& fileName,
                                               const QString& filter) {
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!fileName.isEmpty()) {
        // A relative name is resolved against the current directory; /data/a.zip opens /data with
        // a.zip selected.
        const QFileInfo info(fileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // An accepted dialog without a file counts as cancelled, so constFirst() is not reached with
    // an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> ScreenDialogs::selectFolder(QWidget* parent, const QString& start) {
    FolderDialog dialog(parent, start, *this);
    return dialog.run();
}

int ScreenDialogs::execDialog(QDialog& dialog) {
    return dialog.exec();
}

} // namespace tolvar::gui
