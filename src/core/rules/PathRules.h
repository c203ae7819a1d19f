#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

// The two sets of path rules. All rules work on the text as typed: nothing is
// normalised, nothing touches the file system.
//
// Windows: "\" delimits folders and ":" ends a drive prefix; "/" is an
// ordinary character. In a double-byte code page a "\" or ":" byte that is
// the trail byte of a double-byte character is not a delimiter, which is what
// `isLeadByte` decides (null: a single-byte code page).
// POSIX: only "/" delimits; "\" and ":" are ordinary characters.
struct PathRules {
    enum class Style { Windows, Posix };
    Style style;
    bool (*isLeadByte)(unsigned char) = nullptr;

    static PathRules windows(bool (*leadByte)(unsigned char) = nullptr) { return {Style::Windows, leadByte}; }
    static PathRules posix() { return {Style::Posix, nullptr}; }
    // The set of the platform the program runs on.
    static PathRules native();

    char delimiter() const { return style == Style::Windows ? '\\' : '/'; }

    // Is the byte at `index` a folder delimiter (or, for Windows, a drive colon)?
    bool isDelimiterAt(std::string_view path, std::size_t index) const;
    // Is the byte at `index` a folder delimiter proper ("\" or "/"), not a colon?
    bool isSeparatorAt(std::string_view path, std::size_t index) const;

    // Text after the last delimiter; the whole text if there is none.
    std::string fileName(std::string_view path) const;
    // Text up to and including the last delimiter; empty if there is none.
    std::string folderPart(std::string_view path) const;
    // From the last dot to the end, when that dot comes after the last
    // delimiter; otherwise empty.
    std::string extension(std::string_view path) const;
    // The path with its extension (as above) replaced by `ext`, or with `ext`
    // appended when there is no extension.
    std::string changeExtension(std::string_view path, std::string_view ext) const;
    // The folder with a delimiter appended unless it already ends in one; an
    // empty folder becomes the lone delimiter.
    std::string withTrailingDelimiter(std::string_view folder) const;
    // withTrailingDelimiter(folder) followed by fileName, unchanged otherwise.
    std::string combinePath(std::string_view folder, std::string_view fileName) const;

private:
    // Index of the last byte that is a delimiter (or also a dot when
    // `withDot`), or npos.
    std::size_t lastDelimiter(std::string_view path, bool withDot) const;
};

// Everything before the last dot anywhere in the path (delimiters do not stop
// the search); the path unchanged when it holds no dot.
std::string StripExtension(std::string_view path);

// The first part of `path` (a folder or the file name) that Windows keeps
// for a device whatever folder it is in: CON, PRN, AUX, NUL, COM1 to COM9 and
// LPT1 to LPT9, in any case, also with an extension ("nul.txt") or trailing
// blanks; opened as a file it would read or write the device. Nothing when
// there is none, and always nothing under the POSIX rules.
std::optional<std::string> ReservedDeviceName(const PathRules& rules, std::string_view path);

// Upper-cases a to z only; every other byte stays.
char UpperAscii(char c);

// Does the split destination lie on a floppy drive? Its first character,
// upper-cased, is A or B (so a relative folder "backup" counts too).
bool IsSplitFloppy(std::string_view destFolder);
// Does the first chunk of a join lie on a floppy drive? Its first two
// characters, upper-cased, are exactly "A:" or "B:".
bool IsJoinFloppy(std::string_view firstChunk);
// May the join be analysed? Not empty, and the first character, upper-cased,
// is neither A nor B.
bool JoinAnalyzeAllowed(std::string_view firstChunk);

} // namespace tolvar
