#pragma once

#include "text/Version.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvar {

// The text before the last space; the whole text when it holds no space.
// "Tolvar Split 1.4" -> "Tolvar Split".
std::string StripLastWord(std::string_view text);

// The About box text: title, description, web site, e-mail and the ownership
// line with "first-second" (or "first" when second is 0); line breaks are
// carriage returns (char 13).
std::string AboutText(std::string_view appTitle, std::string_view description, std::uint16_t firstYear,
                      std::uint16_t secondYear);

inline constexpr const char* AboutDescription = "Split and join large file for large files distribution.";
inline constexpr std::uint16_t AboutFirstYear = 2001;
inline constexpr std::uint16_t AboutSecondYear = 2003;

} // namespace tolvar
