/*
 * Builds the About box text from the caller's title, description and years around fixed contact
 * lines, and cuts the last word off a text.
 */
#include "text/AppInfo.h"

#include <string>

namespace tolvar {

namespace {

constexpr char LineBreak = '\r';
constexpr const char* WebSiteLine = "Web: https://tolvar.example";
constexpr const char* EmailLine = "E-mail: split@tolvar.example";
constexpr const char* OwnerLinePrefix = "Copyright (C) ";
constexpr const char* OwnerLineSuffix = " Tolvar Apps";

std::string yearText(std::uint16_t firstYear, std::uint16_t secondYear) {
    // A second year of 0 means a single year: 2001 and 0 give "2001", 2001 and 2003 give
    // "2001-2003".
    if (secondYear == 0)
        return std::to_string(firstYear);
    return std::to_string(firstYear) + "-" + std::to_string(secondYear);
}

} // namespace

std::string StripLastWord(std::string_view text) {
    const std::size_t space = text.rfind(' ');
    // A trailing space counts as the last one, so "Split 1.4 " loses only that space.
    return std::string(space == std::string_view::npos ? text : text.substr(0, space));
}

std::string AboutText(std::string_view appTitle, std::string_view description, std::uint16_t firstYear,
                      std::uint16_t secondYear) {
    // Two breaks in a row leave an empty line between the blocks.
    const std::string twoBreaks(2, LineBreak);
    std::string text(appTitle);
    text += twoBreaks;
    text += description;
    text += twoBreaks;
    text += WebSiteLine;
    text += LineBreak;
    text += EmailLine;
    text += twoBreaks;
    // The prefix and suffix are plain char pointers; the + works only because yearText returns a
    // std::string between them.
    text += OwnerLinePrefix + yearText(firstYear, secondYear) + OwnerLineSuffix;
    return text;
}

} // namespace tolvar
