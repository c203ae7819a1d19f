#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tolvar::win32 {

// The window works in the system's wide text; the core and the shared window
// logic in 8-bit text (UTF-8 under the program's manifest).
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

// A control's or window's text.
std::string WindowText(HWND window);
void SetWindowText(HWND window, std::string_view text);

// A text whose line breaks are lone carriage returns, as the system's message
// boxes and labels want them (CR LF).
std::wstring WithLineBreaks(std::string_view text);

} // namespace tolvar::win32
