#pragma once

#include <QIcon>
#include <QPixmap>

namespace tolvar::gui {

// The pictures of the program. The tab icons are drawn in code so that they
// stay sharp at any size: a page torn in two (Split), a page with a zigzag seam
// (Join). The application's icon, a torn page on a rounded tile, is the
// artwork installed for the desktop.
QPixmap SplitTabPixmap(int size = 16);
QPixmap JoinTabPixmap(int size = 16);
QIcon SplitTabIcon();
QIcon JoinTabIcon();
QIcon ApplicationIcon();

} // namespace tolvar::gui
