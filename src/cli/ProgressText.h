#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvar::cli {

// Throughput in the program's binary units: "850 KB/s", "12.3 MB/s".
std::string FormatRate(double bytesPerSecond);
// The share of `total` that `done` is, in whole percent rounded down.
int WholePercent(std::int64_t done, std::int64_t total);
// Time left as "m:ss left" or, from an hour on, "h:mm:ss left".
std::string FormatTimeLeft(double seconds);
// Display columns of UTF-8 text (every byte that does not continue a character).
std::size_t DisplayColumns(std::string_view text);
// The text cut to at most `columns` display columns, never inside a character.
std::string FitToColumns(std::string_view text, std::size_t columns);

} // namespace tolvar::cli
