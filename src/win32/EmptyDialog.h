#pragma once

#include <windows.h>

#include <vector>

namespace tolvar::win32 {

// An in-memory template of a dialog with no controls: the windows make their
// controls themselves, in pixels scaled for the monitor's DPI, and take from
// the system's dialog manager the keyboard (Tab, Enter, Escape, accelerators)
// and the modal loop.
class EmptyDialog {
public:
    EmptyDialog(DWORD style, DWORD exStyle);
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_; // DWORD-aligned by the allocator
};

// The object a dialog procedure was created for (its creation parameter),
// kept in the window's user data.
template <class Owner> Owner* DialogOwner(HWND dialog, UINT message, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
        return reinterpret_cast<Owner*>(lParam);
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

} // namespace tolvar::win32
