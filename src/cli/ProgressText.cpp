/*
 * Turns byte counts, rates and seconds into the short texts of a progress display, and measures or
 * cuts UTF-8 text by counting the bytes that begin a character. Nothing is kept between calls.
 */
#include "ProgressText.h"

#include <cmath>
#include <cstdio>

namespace tolvar::cli {

namespace {

// UTF-8 continuation bytes have the top bits 10: of the two bytes of "é" (C3 A9), only A9 is one.
bool ContinuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string FormatRate(double bytesPerSecond) {
    char text[32];
    const double kb = bytesPerSecond / 1024.0;
    if (kb < 999.5) { // so that "1000 KB/s" never shows
        std::snprintf(text, sizeof text, "%.0f KB/s", kb);
    } else {
        // 1,023,488 bytes per second is 999.5 KB/s and comes out here as "1.0 MB/s".
        std::snprintf(text, sizeof text, "%.1f MB/s", kb / 1024.0);
    }
    return text;
}

int WholePercent(std::int64_t done, std::int64_t total) {
    if (total <= 0 || done <= 0)
        return 0;
    if (done >= total)
        return 100;
    // A byte count times 100 may pass 64 bits; a long double holds 64 bits
    // of mantissa on the platforms built for.
    return static_cast<int>(static_cast<long double>(done) * 100 / static_cast<long double>(total));
}

std::string FormatTimeLeft(double seconds) {
    // Rounded up, so 59.2 seconds show as "1:00 left"; a negative or NaN value gives "0:00 left".
    const long long total = seconds > 0 ? std::llround(std::ceil(seconds)) : 0;
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long secs = total % 60;
    char text[48];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld left", hours, minutes, secs);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld left", minutes, secs);
    }
    return text;
}

std::size_t DisplayColumns(std::string_view text) {
    std::size_t columns = 0;
    for (char c : text) {
        if (!ContinuesCharacter(c)) {
            ++columns;
        }
    }
    return columns;
}

std::string FitToColumns(std::string_view text, std::size_t columns) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts before the first byte of the character past the limit, so the last one kept stays
        // whole.
        if (!ContinuesCharacter(text[i]) && seen++ == columns) {
            return std::string(text.substr(0, i));
        }
    }
    return std::string(text);
}

} // namespace tolvar::cli
