/*
 * Turns table texts into names fit for a test: CaseName joins words and drops the rest, while
 * TextCaseName spells out each other character so that differing texts stay apart.
 */
#include "CaseNames.h"

#include <cstdio>

namespace tolvar::test {

namespace {

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string WordFor(char c) {
    switch (c) {
    case ' ': return "Space";
    case '\t': return "Tab";
    case '\n': return "Newline";
    case '\r': return "Return";
    case '$': return "Dollar";
    case '+': return "Plus";
    case '-': return "Minus";
    case '.': return "Dot";
    case ',': return "Comma";
    case '_': return "Underscore";
    default: break;
    }
    char hex[8];
    // Any other character becomes its code, so "*" gives "X2A". Without the cast, a negative char
    // would print as eight hex digits.
    std::snprintf(hex, sizeof hex, "X%02X", static_cast<unsigned char>(c));
    return hex;
}

} // namespace

std::string CaseName(std::string_view what) {
    std::string name;
    bool wordStart = true;
    for (char c : what) {
        if (!IsAsciiAlnum(c)) {
            // Several separators in a row still start just one word, and leading ones change
            // nothing.
            wordStart = true;
            continue;
        }
        name += wordStart ? UpperAscii(c) : c;
        wordStart = false;
    }
    return name;
}

std::string TextCaseName(std::string_view text) {
    if (text.empty())
        return "Empty";
    std::string name;
    for (char c : text)
        name += IsAsciiAlnum(c) ? std::string(1, c) : WordFor(c);
    return name;
}

} // namespace tolvar::test
