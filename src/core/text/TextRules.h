#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

// "%1.0n": `value` rounded to a whole number (halves away from zero), no
// decimals, `separator` between groups of three digits.
std::string FormatNumber(double value, std::string_view separator);
// A byte count shown in KB by "%1.0n": bytes / 1024 as a real number.
// 1413 * 1024 -> "1,413"; 512 -> "1"; 511 -> "0".
std::string FormatKB(std::int64_t bytes, std::string_view separator);
// A whole number with separators between groups of three digits ("1,440").
std::string GroupDigits(std::int64_t value, std::string_view separator);

// The whole-number syntax of the custom chunk size and of the settings file:
// optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may follow,
// and the value must fit a signed 32-bit integer. Empty text is no number.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// Every occurrence of `separator` removed (an empty separator removes nothing).
std::string RemoveSeparators(std::string_view text, std::string_view separator);

// The user's thousands separator: LC_NUMERIC of the environment on POSIX, the
// user's locale on Windows. A locale that defines none (the C locale) gives
// ",", so that sizes stay readable.
std::string ThousandsSeparator();

// The text with every control character (a line break, a tab, an escape
// sequence's ESC...) written as a visible escape: \n, \r, \t, or \ooo in
// octal. Shown on a terminal, a name cannot move the cursor or change colours.
std::string EscapeControlCharacters(std::string_view text);

// printf-style "%s" filling of a message template with one text, used for the
// system's messages that name a path ("File \"%s\" doesn't exist.").
std::string FormatWithText(std::string_view pattern, std::string_view text);

} // namespace tolvar
