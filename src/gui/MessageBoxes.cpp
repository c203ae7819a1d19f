#include "MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace tolvar::gui {

namespace {

struct Seam {
    std::deque<MessageAnswer> answers;
    MessageBoxes::Handler handler;
    std::vector<MessageRecord> shown;
};

Seam& seam() {
    static Seam instance;
    return instance;
}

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
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

MessageAnswer MessageBoxes::show(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                                 MessageButtons buttons, MessageAnswer defaultAnswer) {
    const MessageRecord record{text, caption, icon, buttons, defaultAnswer};
    auto& s = seam();
    s.shown.push_back(record);
    if (!s.answers.empty()) {
        const MessageAnswer answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }
    if (s.handler)
        return s.handler(record);
    return execOnScreen(parent, record);
}

MessageAnswer MessageBoxes::show(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                                 MessageButtons buttons) {
    const MessageAnswer def = buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    return show(parent, text, caption, icon, buttons, def);
}

MessageAnswer MessageBoxes::execOnScreen(QWidget* parent, const MessageRecord& record) {
    QMessageBox box(IconOf(record.icon), record.caption, WithLineBreaks(record.text), ButtonsOf(record.buttons),
                    parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(ButtonOf(record.defaultAnswer));
    return AnswerOf(box.exec(), record.buttons);
}

void MessageBoxes::setNextAnswer(MessageAnswer answer) {
    seam().answers.push_back(answer);
}

void MessageBoxes::setHandler(Handler handler) {
    seam().handler = std::move(handler);
}

const std::vector<MessageRecord>& MessageBoxes::shown() {
    return seam().shown;
}

void MessageBoxes::reset() {
    auto& s = seam();
    s.answers.clear();
    s.handler = nullptr;
    s.shown.clear();
}

} // namespace tolvar::gui
