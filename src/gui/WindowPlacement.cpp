/*
 * Follows a window's moves and state changes through an event filter, remembers its last normal
 * position and snaps a dragged window to the work area. Each move goes to moved(), which records
 * the position before it decides about snapping; placeAt() notes its target first, so the report
 * of that move is left alone.
 */
#include "WindowPlacement.h"

#include "ScreenSnap.h"

#include <QMoveEvent>
#include <QScreen>
#include <QWidget>

namespace tolvar::gui {

WindowPlacement::WindowPlacement(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

void WindowPlacement::placeAt(const QPoint& position) {
    placedPos_ = position;
    window_.move(position);
}

QPoint WindowPlacement::normalPosition() const {
    return window_.windowState() == Qt::WindowNoState ? window_.pos() : normalPos_;
}

bool WindowPlacement::positionKept() const {
    // A bit test, since a window minimized from the maximized state carries both flags.
    if (window_.windowState() & Qt::WindowMaximized)
        return false;
    return window_.windowState() == Qt::WindowNoState || everNormal_;
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Move) {
            moved(*static_cast<QMoveEvent*>(event));
        } else if (event->type() == QEvent::WindowStateChange && window_.windowState() == Qt::WindowNoState &&
                   window_.isVisible()) {
            // A return to the normal state may come without a move, so the position is recorded
            // here too.
            everNormal_ = true;
            normalPos_ = window_.pos();
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::moved(const QMoveEvent& event) {
    if (window_.windowState() != Qt::WindowNoState)
        return;
    if (window_.isVisible())
        everNormal_ = true;
    normalPos_ = window_.pos();
    // The window system reports the program's own moves back as well.
    // While the window manager frames a new window it reports passing
    // positions; only a window the user is dragging, which is active, snaps.
    if (!event.spontaneous() || !window_.isVisible() || !window_.isActiveWindow() || window_.pos() == placedPos_)
        return;
    const QScreen* screen = window_.screen();
    if (!screen)
        return;
    const QPoint snapped = SnapToWorkArea(window_.frameGeometry(), screen->availableGeometry(), SnapDistance);
    // Skipping an unchanged position keeps a snapped window from being moved again by its own move
    // event.
    if (snapped != window_.frameGeometry().topLeft())
        window_.move(snapped);
}

} // namespace tolvar::gui
