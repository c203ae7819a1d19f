/*
 * Converts between numbers and the text a user reads or types, and prepares names and messages for
 * display. The number formatters share one digit grouper and differ in how they obtain the digits
 * they hand to it. They take the separator as an argument, which ThousandsSeparator can supply
 * from the user's locale. No state is kept between calls.
 */
#include "text/TextRules.h"

#include <cmath>
#include <cstdio>
#include <limits>

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace tolvar {

namespace {

// Inserts `separator` between groups of three digits of a run of decimal
// digits that may carry a leading minus sign.
std::string groupDigitText(std::string_view digits, std::string_view separator) {
    std::string result;
    std::size_t start = 0;
    if (!digits.empty() && digits[0] == '-') {
        result += '-';
        start = 1;
    }
    const std::size_t count = digits.size() - start;
    for (std::size_t i = 0; i < count; ++i) {
        // A separator goes in wherever a multiple of three digits is left: "1413" has four, so it
        // lands before i = 1 and gives "1,413". Testing i > 0 keeps "123456" from starting with
        // one.
        if (i > 0 && (count - i) % 3 == 0)
            result += separator;
        result += digits[start + i];
    }
    return result;
}

// Accepts hexadecimal letters whatever base is being read, so the caller must also compare value
// with its base. On false, value is left untouched.
bool isHexDigit(char c, int& value) {
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return false;
    return true;
}

} // namespace

std::string FormatNumber(double value, std::string_view separator) {
    // std::round takes halves away from zero; the rounded value is a whole
    // number, so "%.0f" prints it exactly without a second rounding.
    double rounded = std::round(value);
    if (rounded == 0.0)
        rounded = 0.0; // no "-0" for small negative values
    // The largest finite double has 309 digits before the point, so the buffer holds it with sign
    // and terminator.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return groupDigitText(buffer, separator);
}

std::string FormatKB(std::int64_t bytes, std::string_view separator) {
    return FormatNumber(static_cast<double>(bytes) / 1024.0, separator);
}

std::string GroupDigits(std::int64_t value, std::string_view separator) {
    return groupDigitText(std::to_string(value), separator);
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with nothing behind it also ends here: "-", "$" and "0x" are refused, while
    // a lone "0" still has its digit to read.
    if (i == text.size())
        return std::nullopt; // no digits at all
    // The magnitude may reach 2^31 for the negative end of the range.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int digit = 0;
        if (!isHexDigit(text[i], digit) || digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so magnitude never exceeds 2^31 before the next multiplication
        // and the 64-bit arithmetic cannot overflow, however long the input. "2147483648" is
        // refused, "-2147483648" accepted.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string RemoveSeparators(std::string_view text, std::string_view separator) {
    if (separator.empty())
        return std::string(text);
    std::string result;
    std::size_t pos = 0;
    // The search runs over the original text, so a separator that forms only when the pieces are
    // joined stays: removing "ab" from "aabb" leaves "ab".
    for (std::size_t hit = text.find(separator); hit != std::string_view::npos; hit = text.find(separator, pos)) {
        result += text.substr(pos, hit - pos);
        pos = hit + separator.size();
    }
    result += text.substr(pos);
    return result;
}

std::string ThousandsSeparator() {
    std::string separator;
#ifdef _WIN32
    char buffer[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buffer, sizeof buffer) > 0)
        separator = buffer;
#else
    // A private locale object: the process-wide locale stays "C", so that no
    // other formatting or parsing in the program changes with the user's
    // settings.
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        // The returned string may belong to the locale object, so it is copied before freelocale.
        if (const char* text = nl_langinfo_l(THOUSEP, locale))
            separator = text;
        freelocale(locale);
    }
#endif
    return separator.empty() ? std::string(",") : separator;
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative; unsigned, they pass
        // through unchanged and UTF-8 names stay readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            result += c;
            continue;
        }
        switch (c) {
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        default: {
            char octal[8];
            // Padding to three digits keeps a digit that follows from reading as part of the
            // escape: ESC becomes \033.
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(byte));
            result += octal;
        }
        }
    }
    return result;
}

std::string FormatWithText(std::string_view pattern, std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Inserted text is not scanned again, so a "%s" inside a path stays as it is. A "%"
        // followed by neither "s" nor "%" is copied literally.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            result += text;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            result += '%';
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

} // namespace tolvar
