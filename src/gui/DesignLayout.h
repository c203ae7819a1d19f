#pragma once

#include "WindowLayouts.h"

#include <QRect>

#include <span>
#include <vector>

class QWidget;

namespace tolvar::gui {

// The windows are designed in pixels at 96 dpi for an 8 pt font of 11 pixels
// (the tables of WindowLayouts.h).
// The machine's font may be wider or taller, so the design is stretched, the
// same way for every control of a window, just enough that every caption and
// every edit fits the box it was designed for; a design that already fits is
// kept to the pixel.
class DesignLayout {
public:
    using Fit = app::layout::Fit;

    // `design` is relative to the widget's parent.
    void add(QWidget* widget, const app::layout::DesignRect& design, Fit fit = Fit::Box);
    // Every item of a window's table, each the child of `window` that
    // carries its name.
    void addAll(const QWidget& window, std::span<const app::layout::DesignItem> items);

    // Measures every text against its box and sets the stretch factors; they
    // never go below `minimumX` and `minimumY`.
    void measure(double minimumX = 1.0, double minimumY = 1.0);
    int x(int designX) const;
    int y(int designY) const;
    QRect map(const QRect& design) const;

    // Places every widget that was added.
    void apply() const;

private:
    struct Item {
        QWidget* widget;
        QRect design;
        Fit fit;
    };
    std::vector<Item> items_;
    double stretchX_ = 1.0;
    double stretchY_ = 1.0;
};

} // namespace tolvar::gui
