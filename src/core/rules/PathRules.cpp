/*
 * Takes paths apart and puts them together purely as text, under Windows or POSIX rules. The
 * splitting methods rest on lastMatching, which walks from the front so that the second byte of a
 * double-byte character is never taken for a delimiter or dot. The free functions below add checks
 * for device names and floppy drives.
 */
#include "rules/PathRules.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tolvar {

namespace {

#ifdef _WIN32
bool systemLeadByte(unsigned char c) {
    return IsDBCSLeadByte(c) != 0;
}
#endif

// Index of the last byte for which `wanted` holds, skipping the trail bytes of
// double-byte characters. The walk has to start at the front: whether a byte
// is a trail byte depends on everything before it.
template <class Pred> std::size_t lastMatching(std::string_view path, bool (*isLeadByte)(unsigned char), Pred wanted) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        // A null isLeadByte, as the POSIX rules pass, makes every byte a character of its own.
        if (isLeadByte && isLeadByte(c)) {
            // If 0x83 is a lead byte, the 0x5C in the pair 0x83 0x5C is not seen as a backslash.
            ++i; // the next byte belongs to this character, whatever its value
            continue;
        }
        if (wanted(c))
            found = i;
    }
    return found;
}

} // namespace

PathRules PathRules::native() {
#ifdef _WIN32
    return windows(&systemLeadByte);
#else
    return posix();
#endif
}

bool PathRules::isDelimiterAt(std::string_view path, std::size_t index) const {
    if (index >= path.size())
        return false;
    if (style == Style::Posix)
        return path[index] == '/';
    // The predicate accepts everything, so this finds the last single-byte character up to index.
    // It equals index only when that byte is not part of a double-byte pair.
    const std::size_t last = lastMatching(path.substr(0, index + 1), isLeadByte, [](unsigned char) { return true; });
    return last == index && (path[index] == '\\' || path[index] == ':');
}

// In "C:" the colon is a delimiter but no separator, so withTrailingDelimiter turns it into "C:\".
bool PathRules::isSeparatorAt(std::string_view path, std::size_t index) const {
    return isDelimiterAt(path, index) && path[index] == delimiter();
}

// With withDot the result may be a dot or a delimiter, whichever comes last; callers must look at
// the byte to know which.
std::size_t PathRules::lastDelimiter(std::string_view path, bool withDot) const {
    if (style == Style::Posix)
        return lastMatching(path, nullptr, [withDot](unsigned char c) { return c == '/' || (withDot && c == '.'); });
    return lastMatching(path, isLeadByte,
                        [withDot](unsigned char c) { return c == '\\' || c == ':' || (withDot && c == '.'); });
}

std::string PathRules::fileName(std::string_view path) const {
    const std::size_t last = lastDelimiter(path, false);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string PathRules::folderPart(std::string_view path) const {
    const std::size_t last = lastDelimiter(path, false);
    return std::string(last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1));
}

std::string PathRules::extension(std::string_view path) const {
    const std::size_t last = lastDelimiter(path, true);
    // In "dir.d\file" the backslash comes after the dot, so there is no extension. For ".profile"
    // the whole name is the extension.
    if (last == std::string_view::npos || path[last] != '.')
        return {};
    return std::string(path.substr(last));
}

std::string PathRules::changeExtension(std::string_view path, std::string_view ext) const {
    const std::size_t last = lastDelimiter(path, true);
    // The dot is cut off as well, so ext has to bring its own.
    std::string result(last != std::string_view::npos && path[last] == '.' ? path.substr(0, last) : path);
    result += ext;
    return result;
}

std::string PathRules::withTrailingDelimiter(std::string_view folder) const {
    std::string result(folder);
    if (folder.empty() || !isSeparatorAt(folder, folder.size() - 1))
        result += delimiter();
    return result;
}

// An empty folder does not mean "here": under the POSIX rules, "" and "x" give "/x", a path from
// the root.
std::string PathRules::combinePath(std::string_view folder, std::string_view fileName) const {
    std::string result = withTrailingDelimiter(folder);
    result += fileName;
    return result;
}

std::string StripExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

namespace {

bool IsDeviceName(std::string_view part) {
    // The first dot counts, not the last, so "nul.tar.gz" is reduced to "nul".
    const std::size_t dot = part.find('.');
    std::string base(part.substr(0, dot));
    // Blanks before the dot are dropped too: "COM1 .txt" counts as COM1.
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = UpperAscii(c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    // The length test keeps "COM10" and "COMMON" out, and the digit test "COM0".
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

} // namespace

std::optional<std::string> ReservedDeviceName(const PathRules& rules, std::string_view path) {
    if (rules.style != PathRules::Style::Windows)
        return std::nullopt;
    std::size_t start = 0;
    // i goes one past the end so that the last part, which no delimiter follows, is checked too.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        // "/" ends a part here although the other Windows rules treat it as ordinary, because
        // Windows itself accepts it between folders. "C:\aux\x.txt" is checked as "C", then "aux",
        // which is returned as typed.
        if (i < path.size() && !rules.isDelimiterAt(path, i) && path[i] != '/')
            continue;
        const std::string_view part = path.substr(start, i - start);
        if (IsDeviceName(part))
            return std::string(part);
        start = i + 1;
    }
    return std::nullopt;
}

char UpperAscii(char c) {
    // Unlike toupper, this does not depend on the locale.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSplitFloppy(std::string_view destFolder) {
    if (destFolder.empty())
        return false;
    const char drive = UpperAscii(destFolder[0]);
    return drive == 'A' || drive == 'B';
}

bool IsJoinFloppy(std::string_view firstChunk) {
    // The colon is required, so a relative "archive.001" is not taken for a floppy, though
    // JoinAnalyzeAllowed refuses it for its first letter.
    if (firstChunk.size() < 2 || firstChunk[1] != ':')
        return false;
    const char drive = UpperAscii(firstChunk[0]);
    return drive == 'A' || drive == 'B';
}

bool JoinAnalyzeAllowed(std::string_view firstChunk) {
    if (firstChunk.empty())
        return false;
    const char drive = UpperAscii(firstChunk[0]);
    return drive != 'A' && drive != 'B';
}

} // namespace tolvar
