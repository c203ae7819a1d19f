#pragma once

#include "engine/EngineHost.h"

#include <QString>

#include <optional>
#include <utility>

class QDialog;
class QWidget;

namespace tolvar::gui {

// One message box as the program asks for it. The text keeps its carriage
// returns; they become line breaks only on screen.
struct MessageRequest {
    // The usual default button: Yes for questions, OK otherwise.
    MessageRequest(QString messageText, QString messageCaption, MessageIcon messageIcon,
                   MessageButtons messageButtons = MessageButtons::Ok)
        : MessageRequest(std::move(messageText), std::move(messageCaption), messageIcon, messageButtons,
                         messageButtons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok) {}
    MessageRequest(QString messageText, QString messageCaption, MessageIcon messageIcon, MessageButtons messageButtons,
                   MessageAnswer answerByDefault)
        : text(std::move(messageText)), caption(std::move(messageCaption)), icon(messageIcon), buttons(messageButtons),
          defaultAnswer(answerByDefault) {}

    QString text;
    QString caption;
    MessageIcon icon;
    MessageButtons buttons;
    MessageAnswer defaultAnswer;
};

// Every modal exchange with the user: message boxes, the file and folder
// choosers, and the program's own modal dialogs. The windows take it in
// their constructors, so that the application shows these on screen and the
// tests answer them without one.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Modal for the whole application; the answer is the button pressed.
    virtual MessageAnswer showMessage(QWidget* parent, const MessageRequest& message) = 0;
    // The chosen file's full path; nothing when the user cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& fileName,
                                            const QString& filter) = 0;
    // The chosen (or typed and created) folder; nothing when cancelled.
    // Throws tolvar::Error when a folder the user asked for cannot be created.
    virtual std::optional<QString> selectFolder(QWidget* parent, const QString& start) = 0;
    // Shows a filled dialog modally; its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
};

} // namespace tolvar::gui
