/*
 * Converts between the program's 8-bit text and the system's wide text, and reads and sets window
 * texts through those conversions.
 */
#include "NativeText.h"

#include "files/SystemText.h"

namespace tolvar::win32 {

std::wstring Wide(std::string_view text) {
    return WideText(text);
}

std::string Narrow(std::wstring_view text) {
    return NarrowText(text);
}

std::string WindowText(HWND window) {
    // One character more than the length, for the NUL that GetWindowTextW writes; the resize keeps
    // what was copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void SetWindowText(HWND window, std::string_view text) {
    SetWindowTextW(window, Wide(text).c_str());
}

std::wstring WithLineBreaks(std::string_view text) {
    std::wstring wide = Wide(text);
    std::wstring result;
    result.reserve(wide.size() + 8);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        result += wide[i];
        // "a\rb" becomes "a\r\nb"; a return already followed by a line feed gains nothing.
        if (wide[i] == L'\r' && (i + 1 == wide.size() || wide[i + 1] != L'\n'))
            result += L'\n';
    }
    return result;
}

} // namespace tolvar::win32
