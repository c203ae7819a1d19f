#include "NumberSpinner.h"

#include "WindowLayouts.h"

#include "LocaleText.h"
#include "text/TextRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace tolvar::gui {

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 50;

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

NumberSpinner::NumberSpinner(std::string thousandsSeparator, QWidget* parent)
    : QWidget(parent), thousandsSeparator_(std::move(thousandsSeparator)) {
    // The arrows never take the focus from their edit: leaving the edit is
    // what checks a typed value.
    setFocusPolicy(Qt::NoFocus);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(RepeatIntervalMs);
        if (pressedArrow_ != 0)
            step(pressedArrow_);
    });
}

void NumberSpinner::setAssociate(QLineEdit* edit) {
    if (edit_)
        edit_->removeEventFilter(this);
    edit_ = edit;
    if (edit_) {
        edit_->installEventFilter(this);
        setValue(value_);
    }
}

void NumberSpinner::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
}

void NumberSpinner::takeTypedValue() {
    if (!edit_)
        return;
    const std::string text = RemoveSeparators(ToCore(edit_->text()), thousandsSeparator_);
    if (!AllDigits(text))
        return;
    const auto typed = ParseWholeNumber(text);
    if (typed && *typed >= minimum_ && *typed <= maximum_)
        value_ = *typed;
}

void NumberSpinner::setValue(std::int64_t value) {
    value_ = static_cast<int>(std::clamp<std::int64_t>(value, minimum_, maximum_));
    if (edit_)
        edit_->setText(FromCore(GroupDigits(value_, thousandsSeparator_)));
}

void NumberSpinner::step(int direction) {
    takeTypedValue();
    setValue(static_cast<std::int64_t>(value_) + (direction > 0 ? 1 : -1));
}

QSize NumberSpinner::sizeHint() const {
    const app::layout::DesignRect box = app::layout::MainWindowBox("UpDown1");
    return {box.width, box.height};
}

int NumberSpinner::arrowAt(const QPoint& point) const {
    return point.y() < height() / 2 ? 1 : -1;
}

void NumberSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const int direction = i == 0 ? 1 : -1;
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        if (pressedArrow_ == direction && underMouse())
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

void NumberSpinner::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressedArrow_ = arrowAt(event->position().toPoint());
    step(pressedArrow_);
    repeat_.start(RepeatDelayMs);
    update();
}

void NumberSpinner::mouseReleaseEvent(QMouseEvent*) {
    stopRepeat();
}

void NumberSpinner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopRepeat();
    QWidget::changeEvent(event);
}

void NumberSpinner::stopRepeat() {
    pressedArrow_ = 0;
    repeat_.stop();
    update();
}

bool NumberSpinner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvar::gui
