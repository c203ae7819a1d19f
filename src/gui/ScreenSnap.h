#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tolvar::gui {

// Where a window whose frame is `frame` goes when it is dragged near the
// edges of `workArea`: each edge within `distance` pixels pulls the frame
// onto it; the left and top edges win over the right and bottom ones.
QPoint SnapToWorkArea(const QRect& frame, const QRect& workArea, int distance);

inline constexpr int SnapDistance = 10;

// Moves `window` so that its frame is centred in the primary screen's work
// area; the frame is known only once the window exists.
void CentreOnScreen(QWidget& window);

} // namespace tolvar::gui
