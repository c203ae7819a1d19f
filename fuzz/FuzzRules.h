// Helpers shared by the fuzz targets that work on path rules.
#pragma once

#include "FuzzReport.h"
#include "rules/PathRules.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tolvar::fuzz {

// Lead bytes of a double-byte code page shaped like Shift-JIS, so that the
// Windows rules' trail-byte proviso is exercised too.
inline bool ShiftJisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The rule set picked by one input byte: POSIX, Windows single-byte, or
// Windows with a double-byte code page.
inline PathRules PickRules(std::uint8_t selector) {
    switch (selector % 3) {
    case 0: return PathRules::posix();
    case 1: return PathRules::windows();
    default: return PathRules::windows(&ShiftJisLeadByte);
    }
}

inline const char* RulesName(const PathRules& rules) {
    if (rules.style == PathRules::Style::Posix)
        return "posix";
    return rules.isLeadByte ? "windows-dbcs" : "windows";
}

// Does the text end in the middle of a double-byte character? Then whatever
// is appended becomes that character's trail byte, and no rule can see it.
inline bool EndsInsideCharacter(const PathRules& rules, std::string_view text) {
    if (!rules.isLeadByte)
        return false;
    std::size_t i = 0;
    while (i < text.size())
        i += rules.isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i > text.size();
}

[[noreturn]] inline void Fail(const PathRules& rules, const char* what) {
    std::fprintf(stderr, "invariant broken (%s rules): %s\n", RulesName(rules), what);
    std::abort();
}

} // namespace tolvar::fuzz
