#pragma once

#include "WindowLayouts.h"

#include <windows.h>

#include <string_view>

namespace tolvar::win32 {

// The windows are designed in pixels at 96 dpi; on screen every length is
// scaled for the DPI of the monitor the window is on.
class DpiScale {
public:
    explicit DpiScale(UINT dpi = USER_DEFAULT_SCREEN_DPI) : dpi_(dpi) {}
    UINT dpi() const { return dpi_; }
    int operator()(int design) const { return MulDiv(design, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI); }
    // Edges are scaled, not sizes, so that neighbours stay neighbours.
    RECT rect(const app::layout::DesignRect& box, POINT origin = {0, 0}) const;

private:
    UINT dpi_;
};

// The DPI of the monitor `window` is on (of the primary monitor for none).
UINT WindowDpi(HWND window);

// An 8 pt font of `face` for `scale`; the window that uses it owns it.
class WindowFont {
public:
    WindowFont(const wchar_t* face, const DpiScale& scale);
    ~WindowFont();
    WindowFont(const WindowFont&) = delete;
    WindowFont& operator=(const WindowFont&) = delete;
    HFONT handle() const { return font_; }

private:
    HFONT font_;
};

// Gives every child of `window` the font.
void SetFontOfChildren(HWND window, HFONT font);

// The width in pixels of a caption in `font`, its accelerator mark left out.
int CaptionWidth(HWND window, HFONT font, std::wstring_view caption);

// Moves `window` to the middle of the work area of its monitor.
void CentreOnWorkArea(HWND window);

// Sets the outer size of `window` so that its client area is `client` pixels.
void SetClientSize(HWND window, SIZE client, UINT dpi);

} // namespace tolvar::win32
