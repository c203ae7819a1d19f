/*
 * Stretches a window's design to the machine's font in steps that have an order. First add or
 * addAll collects the widgets with their design boxes, then measure derives one horizontal and one
 * vertical factor from the tightest box, and apply places the widgets with those factors. x, y and
 * map share the factors, so a caller can scale further distances once measure has run; before that
 * both factors are 1.
 */
#include "DesignLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace tolvar::gui {

namespace {

// Room around a push button's caption for its frame and focus rectangle.
constexpr int ButtonPaddingX = 10;
constexpr int ButtonPaddingY = 8;

// Parks each doubled ampersand as \x01 while the single ones are removed, so "Save && &Exit"
// becomes "Save & Exit", the text whose width counts.
QString WithoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The size a widget needs for its text; 0 where it does not matter.
QSize Needed(QWidget* widget) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        const QFontMetrics fm(button->font());
        return {fm.horizontalAdvance(WithoutMnemonic(button->text())) + ButtonPaddingX, fm.height() + ButtonPaddingY};
    }
    if (qobject_cast<QLineEdit*>(widget))
        return {0, widget->sizeHint().height()}; // any width shows some of the text
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) || qobject_cast<QLabel*>(widget))
        return widget->sizeHint();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        const QFontMetrics fm(group->font());
        return {fm.horizontalAdvance(group->title()) + 2 * ButtonPaddingX, 0};
    }
    return {0, 0};
}

} // namespace

void DesignLayout::add(QWidget* widget, const app::layout::DesignRect& design, Fit fit) {
    items_.push_back({widget, QRect(design.x, design.y, design.width, design.height), fit});
}

void DesignLayout::addAll(const QWidget& window, std::span<const app::layout::DesignItem> items) {
    for (const app::layout::DesignItem& item : items) {
        // Controls are looked up by object name, so they must be created and named before this
        // runs; a missing one ends the program.
        auto* widget = window.findChild<QWidget*>(QString::fromLatin1(item.name));
        if (!widget)
            qFatal("the window has no control named %s", item.name);
        add(widget, item.box, item.fit);
    }
}

void DesignLayout::measure(double minimumX, double minimumY) {
    stretchX_ = minimumX;
    stretchY_ = minimumY;
    for (const auto& item : items_) {
        const QSize needed = Needed(item.widget);
        // A caption that needs 90 pixels in a box of 75 raises the factor to 1.2 for the whole
        // window. Text items are left out because apply widens them one by one, and a width of 0
        // would divide by zero.
        if (item.fit == Fit::Box && item.design.width() > 0)
            stretchX_ = std::max(stretchX_, static_cast<double>(needed.width()) / item.design.width());
        if (item.design.height() > 0 && !qobject_cast<QGroupBox*>(item.widget))
            stretchY_ = std::max(stretchY_, static_cast<double>(needed.height()) / item.design.height());
    }
}

int DesignLayout::x(int designX) const {
    return static_cast<int>(std::lround(designX * stretchX_));
}

int DesignLayout::y(int designY) const {
    return static_cast<int>(std::lround(designY * stretchY_));
}

QRect DesignLayout::map(const QRect& design) const {
    // Both edges are rounded and then subtracted, so boxes that touch in the design still touch.
    // At a factor of 1.25, x 10 and width 10 give 13 to 25, a width of 12, and a neighbour at 20
    // starts at 25.
    const int left = x(design.x());
    const int top = y(design.y());
    return {left, top, x(design.x() + design.width()) - left, y(design.y() + design.height()) - top};
}

void DesignLayout::apply() const {
    for (const auto& item : items_) {
        QRect rect = map(item.design);
        if (item.fit == Fit::Text) {
            // The top left corner stays, so the widget grows to the right and down only.
            const QSize hint = item.widget->sizeHint();
            rect.setSize({std::max(rect.width(), hint.width()), std::max(rect.height(), hint.height())});
        }
        item.widget->setGeometry(rect);
    }
}

} // namespace tolvar::gui
