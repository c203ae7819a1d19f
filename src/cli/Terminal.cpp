/*
 * Writes text to a stream and tells whether it is a terminal and how wide, once for Windows and
 * once for POSIX systems. A Windows console is written through its own wide-character call;
 * everything else goes through stdio.
 */
#include "Terminal.h"

#ifdef _WIN32
#include "files/SystemText.h"

#include <io.h>
#include <string>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace tolvar::cli {

namespace {
constexpr std::size_t FallbackColumns = 80;
}

#ifdef _WIN32

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

void WriteText(std::FILE* stream, std::string_view text) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which sends redirected output down the stdio
    // path.
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    std::fflush(stream); // what went through the stream before comes first
    const std::wstring wide = WideText(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

std::size_t TerminalColumns(std::FILE* stream) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(handle, &info)) {
        return FallbackColumns;
    }
    // The visible window counts, not the wider scroll buffer; both edges are inclusive, so 0 to
    // 119 makes 120 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : FallbackColumns;
}

#else

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

void WriteText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::size_t TerminalColumns(std::FILE* stream) {
    winsize size{};
    // The call fails on a pipe or file, and a terminal may report a width of 0.
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return FallbackColumns;
    }
    return size.ws_col;
}

#endif

} // namespace tolvar::cli
