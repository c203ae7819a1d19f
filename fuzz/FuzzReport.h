// How the fuzz targets show the input that broke an invariant.
#pragma once

#include <cstdio>
#include <string_view>

namespace tolvar::fuzz {

// `label = "text"`, with every byte outside printable ASCII (and the quote
// and backslash) as \xNN, so that the input can be rebuilt exactly.
inline void PrintText(const char* label, std::string_view text) {
    std::fprintf(stderr, "  %s = \"", label);
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fprintf(stderr, "\"\n");
}

} // namespace tolvar::fuzz
