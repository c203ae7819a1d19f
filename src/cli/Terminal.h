#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace tolvar::cli {

bool IsTerminal(std::FILE* stream);
// Width of the terminal behind `stream` in columns; 80 when it cannot be told.
std::size_t TerminalColumns(std::FILE* stream);
// Writes 8-bit text (the system's ANSI code page) to `stream`. A Windows
// console gets it as UTF-16, so that it shows the same characters whatever
// its own code page; files and pipes get the bytes as they are.
void WriteText(std::FILE* stream, std::string_view text);

} // namespace tolvar::cli
