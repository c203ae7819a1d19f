#pragma once

#include <windows.h>

#include <commctrl.h>

namespace tolvar::win32 {

// The tab control's two pictures, `side` pixels square: a page torn in two
// (Split, image 0) and a page with a zigzag seam (Join, image 1), the same
// drawings as the Qt window's. The list belongs to the object.
class TabIcons {
public:
    explicit TabIcons(int side);
    ~TabIcons();
    TabIcons(const TabIcons&) = delete;
    TabIcons& operator=(const TabIcons&) = delete;
    HIMAGELIST list() const { return list_; }

private:
    HIMAGELIST list_;
};

} // namespace tolvar::win32
