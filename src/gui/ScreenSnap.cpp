/*
 * Pulls a window frame onto nearby work area edges, one axis at a time, and centres a window by
 * its frame.
 */
#include "ScreenSnap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace tolvar::gui {

namespace {

// One axis: the frame [start, start + size) against the area [low, high).
int SnapAxis(int start, int size, int low, int high, int distance) {
    // With distance 10 and an area from 0 to 320, start 7 gives 0; start 11 with size 300 ends at
    // 311 and gives 20.
    if (std::abs(start - low) <= distance)
        return low;
    if (std::abs(start + size - high) <= distance)
        return high - size;
    return start;
}

} // namespace

QPoint SnapToWorkArea(const QRect& frame, const QRect& workArea, int distance) {
    // x() + width() is the exclusive end; QRect::right() would be one pixel less.
    return {SnapAxis(frame.x(), frame.width(), workArea.x(), workArea.x() + workArea.width(), distance),
            SnapAxis(frame.y(), frame.height(), workArea.y(), workArea.y() + workArea.height(), distance)};
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // move() takes the frame's corner, so the frame is centred here, not the client area.
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace tolvar::gui
