/*
 * Converts lengths designed at 96 dpi into pixels for another DPI and does the window work that
 * depends on it: making and handing out a scaled font, measuring captions, and sizing or centring
 * windows.
 */
#include "DpiScale.h"

#include <string>

namespace tolvar::win32 {

// At 144 dpi a box with x = 1 and width = 1 spans 2 to 3, and a neighbour at x = 2 starts at 3.
// Scaling the width by itself would end the box at 4.
RECT DpiScale::rect(const app::layout::DesignRect& box, POINT origin) const {
    return {origin.x + (*this)(box.x), origin.y + (*this)(box.y), origin.x + (*this)(box.x + box.width),
            origin.y + (*this)(box.y + box.height)};
}

UINT WindowDpi(HWND window) {
    const UINT dpi = window ? GetDpiForWindow(window) : GetDpiForSystem();
    // Zero means the query failed; the default keeps lengths from being scaled to nothing.
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// The negative height asks for character height without internal leading: 8 pt is 11 pixels at 96
// dpi (10.67 rounded) and 16 at 144.
WindowFont::WindowFont(const wchar_t* face, const DpiScale& scale)
    : font_(CreateFontW(-MulDiv(8, static_cast<int>(scale.dpi()), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, face)) {}

WindowFont::~WindowFont() {
    if (font_)
        DeleteObject(font_);
}

void SetFontOfChildren(HWND window, HFONT font) {
    EnumChildWindows(
        window,
        [](HWND child, LPARAM fontHandle) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(fontHandle), FALSE);
            // TRUE continues the enumeration; FALSE would stop it at this child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font));
}

int CaptionWidth(HWND window, HFONT font, std::wstring_view caption) {
    std::wstring shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // "&Split" is measured as "Split", while a lone "&" at the very end is kept.
        if (caption[i] == L'&' && i + 1 < caption.size())
            ++i; // "&&" shows one "&"
        shown += caption[i];
    }
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

void CentreOnWorkArea(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    SetWindowPos(window, nullptr, (area.left + area.right - (frame.right - frame.left)) / 2,
                 (area.top + area.bottom - (frame.bottom - frame.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetClientSize(HWND window, SIZE client, UINT dpi) {
    // The adjusted rectangle grows outwards from the client area, so its left and top can be
    // negative and the outer size is taken from the differences.
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace tolvar::win32
