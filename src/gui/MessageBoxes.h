#pragma once

#include "EngineHost.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace tolvar::gui {

// One message box as the program asked for it. The text keeps its carriage
// returns; they become line breaks only on screen.
struct MessageRecord {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

// Every message box of the program goes through here: modal for the whole
// application, with a caption, one standard icon and a default button.
//
// Tests answer boxes without a screen: queued answers are taken first, then
// the handler; only with neither is the box really shown. Every box is
// recorded either way.
class MessageBoxes {
public:
    using Handler = std::function<MessageAnswer(const MessageRecord&)>;

    static MessageAnswer show(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons, MessageAnswer defaultAnswer);
    // The usual default: Yes for questions, OK otherwise.
    static MessageAnswer show(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons = MessageButtons::Ok);

    static void setNextAnswer(MessageAnswer answer);
    static void setHandler(Handler handler);
    static const std::vector<MessageRecord>& shown();
    // Forgets the queue, the handler and the record.
    static void reset();

private:
    static MessageAnswer execOnScreen(QWidget* parent, const MessageRecord& record);
};

// "\r" (and "\r\n") as the line breaks a Qt label understands.
QString WithLineBreaks(const QString& text);

} // namespace tolvar::gui
