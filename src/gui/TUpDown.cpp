/*
 * Draws a pair of arrows that step a whole number between min_ and max_ and keeps an associated
 * line edit in step with it. Mouse presses, the repeat timer and the edit's Up and Down keys all
 * end in step, which reads position() and writes through setPosition. pos_ is the last good value;
 * the text may be ahead of it while the user types, so callers should ask position() for the
 * current number.
 */
#include "TUpDown.h"

#include "LocaleText.h"
#include "TextRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace tolvar::gui {

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 50;

// Turns away signs, spaces and letters. The empty test is needed because all_of is true for an
// empty text.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    // The arrows never take the focus from their edit: leaving the edit is
    // what checks a typed value.
    setFocusPolicy(Qt::NoFocus);
    // The first timeout comes after the long delay and switches to the short one, so a held arrow
    // steps at about 0, 400, 450 and 500 ms. The next press starts with the long delay again.
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(RepeatIntervalMs);
        if (pressed_ != 0)
            step(pressed_);
    });
}

void TUpDown::setAssociate(QLineEdit* edit) {
    // The old edit must lose the filter, or its arrow keys would still be examined here. The new
    // edit's text is then overwritten with the current position.
    if (edit_)
        edit_->removeEventFilter(this);
    edit_ = edit;
    if (edit_) {
        edit_->installEventFilter(this);
        setPosition(pos_);
    }
}

void TUpDown::setRange(int minimum, int maximum) {
    min_ = minimum;
    // std::clamp is undefined when the lower bound exceeds the upper one, so setRange(10, 5)
    // becomes 10 to 10.
    max_ = std::max(minimum, maximum);
    setPosition(pos_);
}

// Takes over the edit's text only if it is a number within the range. Otherwise pos_ is returned
// and the text is left alone, so half-typed input is not disturbed. No signal is emitted here.
int TUpDown::position() {
    if (edit_) {
        const std::string text = RemoveSeparators(ToCore(edit_->text()), UserThousandsSeparator());
        if (AllDigits(text)) {
            const auto value = ParseWholeNumber(text);
            if (value && *value >= min_ && *value <= max_)
                pos_ = *value;
        }
    }
    return pos_;
}

void TUpDown::setPosition(std::int64_t value) {
    // Clamped while still 64 bits wide: with a maximum of 9999, 5,000,000,000 becomes 9999 and is
    // not cut to some other int first.
    pos_ = static_cast<int>(std::clamp<std::int64_t>(value, min_, max_));
    if (edit_)
        edit_->setText(FromCore(GroupDigits(pos_, UserThousandsSeparator())));
    emit positionChanged(pos_);
}

void TUpDown::step(int direction) {
    // Starts from the typed text: with 500 in the edit, one step up gives 501. The 64-bit sum
    // cannot overflow, and at a limit the clamp keeps the value.
    const int current = position();
    setPosition(static_cast<std::int64_t>(current) + (direction > 0 ? 1 : -1));
}

QSize TUpDown::sizeHint() const {
    return {15, 21};
}

int TUpDown::arrowAt(const QPoint& point) const {
    // At a height of 21 the rows 0 to 9 step up and 10 to 20 step down, the same split paintEvent
    // draws.
    return point.y() < height() / 2 ? 1 : -1;
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const int direction = i == 0 ? 1 : -1;
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        if (pressed_ == direction && underMouse())
            button.state |= QStyle::State_Sunken;
        else
            button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &painter,
                               this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = arrowAt(event->position().toPoint());
    step(pressed_);
    repeat_.start(RepeatDelayMs);
    update();
}

void TUpDown::mouseReleaseEvent(QMouseEvent*) {
    stopRepeat();
}

void TUpDown::changeEvent(QEvent* event) {
    // A disabled widget gets no mouse events, so the release might never arrive and the timer
    // would go on stepping.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopRepeat();
    QWidget::changeEvent(event);
}

void TUpDown::stopRepeat() {
    pressed_ = 0;
    repeat_.stop();
    update();
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? 1 : -1);
            // The key ends here and does not reach the edit. While the arrows are disabled, the
            // edit handles its keys itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvar::gui
