#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>

class QLineEdit;

namespace tolvar::gui {

// A pair of arrows that holds a whole number within a range and shows it in
// its associated edit, with the user's thousands separator. It reads the
// edit's text back whenever its value is asked for, so a number the user
// typed counts even before the edit is left.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    // The edit that shows the value; Up and Down in it step the value.
    void setAssociate(QLineEdit* edit);
    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }

    // The value: the edit's text first, when it is a whole number within the
    // range (separators allowed); otherwise the last value.
    int position();
    // Sets the value, brought into the range, and rewrites the edit.
    void setPosition(std::int64_t value);
    // One step up (+1) or down (-1) from the current value, without wrapping.
    void step(int direction);

    QSize sizeHint() const override;

signals:
    void positionChanged(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int arrowAt(const QPoint& point) const; // +1 upper half, -1 lower half
    void stopRepeat();

    QLineEdit* edit_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int pressed_ = 0;
    QTimer repeat_;
};

} // namespace tolvar::gui
