#pragma once

#include <cstddef>
#include <cstdio>

namespace tolvar::cli {

bool IsTerminal(std::FILE* stream);
// Width of the terminal behind `stream` in columns; 80 when it cannot be told.
std::size_t TerminalColumns(std::FILE* stream);

} // namespace tolvar::cli
