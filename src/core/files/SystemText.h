#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

// Paths and names are 8-bit text in the system's ANSI code page (UTF-8 where
// the program's manifest is honoured). These convert that text for the parts
// of the system that do not take it as it is, the way the Win32 "A" functions
// convert it, never through the C runtime's locale. On POSIX, where paths are
// bytes, they change nothing.

// A std::filesystem path for an 8-bit path, and the 8-bit text of one. (The
// C++ library would read the bytes in its own locale, not the code page.)
std::filesystem::path FsPath(std::string_view path);
std::string PathText(const std::filesystem::path& path);

// Is the 8-bit text UTF-8? Always on POSIX; on Windows where the ANSI code
// page is (under the program's manifest).
bool SystemTextIsUtf8();

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);

// The text in the code page the command prompt reads a batch file in: on
// Windows the system's OEM code page, on POSIX the text as it is. Nothing when
// that code page cannot hold every character (a character replaced by a
// default or a look-alike would name another file).
std::optional<std::string> ToBatchCodePage(std::string_view text);

#ifdef _WIN32
std::wstring WideText(std::string_view text);
std::string NarrowText(std::wstring_view text);
// The code page of the command prompt's batch files: the system locale's OEM
// code page. Inside this process CP_OEMCP follows the manifest's UTF-8, which
// the command prompt, started without it, does not.
unsigned BatchCodePage();
#endif

} // namespace tolvar
