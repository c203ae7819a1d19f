#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>

class QLineEdit;

namespace tolvar::gui {

// A pair of arrows that holds a whole number within a range and shows it in
// its associated edit, grouped with the user's thousands separator.
class NumberSpinner : public QWidget {
    Q_OBJECT
public:
    explicit NumberSpinner(std::string thousandsSeparator, QWidget* parent = nullptr);

    // The edit that shows the value; Up and Down in it step the value.
    void setAssociate(QLineEdit* edit);
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    int value() const { return value_; }
    // Sets the value, brought into the range, and rewrites the edit.
    void setValue(std::int64_t value);
    // A number the user typed counts even before the edit is left: when the
    // edit holds plain digits (separators allowed) within the range, they
    // become the value; any other text leaves the value as it is.
    void takeTypedValue();
    // One step up (+1) or down (-1) from the typed or current value, without
    // wrapping.
    void step(int direction);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int arrowAt(const QPoint& point) const; // +1 upper half, -1 lower half
    void stopRepeat();

    const std::string thousandsSeparator_;
    QLineEdit* edit_ = nullptr;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    int pressedArrow_ = 0;
    QTimer repeat_;
};

} // namespace tolvar::gui
