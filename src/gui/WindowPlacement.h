#pragma once

#include <QObject>
#include <QPoint>

class QMoveEvent;
class QWidget;

namespace tolvar::gui {

// Where a top-level window stands: the position the program gives it, the
// position it last had while in its normal state, and whether that position
// is worth saving. Dragged near an edge of the work area, the window snaps
// to it; only the user's own moves do that.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s moves and state changes; owned by the window.
    explicit WindowPlacement(QWidget& window);

    // Moves the window where the program wants it, without snapping.
    void placeAt(const QPoint& position);
    // The window's position, or the last one it had in its normal state while
    // it is minimized or maximized.
    QPoint normalPosition() const;
    // False when the window is maximized, or has been minimized since it
    // started and never shown normally. A window minimized by its button
    // keeps the position it had before.
    bool positionKept() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moved(const QMoveEvent& event);

    QWidget& window_;
    bool everNormal_ = false;
    QPoint normalPos_;
    QPoint placedPos_;
};

} // namespace tolvar::gui
