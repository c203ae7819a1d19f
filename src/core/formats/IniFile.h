#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// A settings file of sections and key=value lines, with the semantics of the
// classic profile functions:
// - section and key names compare without regard to ASCII case and to blanks
//   around them; where a section appears twice, lookups and writes use the
//   first one;
// - lines that are neither a section header nor a key=value pair are kept
//   as they are;
// - a value is stored exactly as given and read as the profile functions read
//   it: without the blanks and tabs around it, without one pair of double or
//   single quotes around the rest, up to MaxValueLength characters;
// - lines end in CR LF, LF or a lone CR; a UTF-8 byte-order mark at the start
//   is skipped, and text() puts it back;
// - a key that is rewritten keeps its spelling from the file;
// - a value holding a line break (CR or LF) is not stored at all: the key is
//   left out, and removed if it was there, because written out it would
//   become several lines and could add keys or sections. Such a value reads
//   back as missing, so the reader's default applies. Section and key names
//   that cannot stand on one header or key line are not written either;
// - eraseSection removes every section of that name with all its lines;
// - writing a key into a section that does not exist appends the section at
//   the end of the file;
// - text() gives the whole file with the platform's line end; sections and
//   keys it was not asked to change stay as they were.
// This is the model only: Settings.h reads and writes the file.
class IniFile {
public:
    static constexpr std::size_t MaxValueLength = 2047;

    IniFile() = default;
    // The file's content as read from disk.
    static IniFile parse(std::string_view content);

    std::optional<std::string> readValue(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // The whole-number syntax; a value that is no number gives `def`.
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    // Read as an integer with def as 1 or 0; any value other than 0 is true.
    bool readBool(std::string_view section, std::string_view key, bool def) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int64_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void eraseSection(std::string_view section);

    // The file's text, as it is to be written.
    std::string text() const;

private:
    std::vector<std::string> lines_;
    bool byteOrderMark_ = false;

    std::optional<std::size_t> findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
};

} // namespace tolvar
