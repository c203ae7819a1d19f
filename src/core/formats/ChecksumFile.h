#pragma once

#include "rules/ChunkNames.h"
#include "rules/PathRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// The checksum file of a series, NAME.sha256 beside the chunks (NAME: the
// split file's name), in the format of sha256sum so that the standard tool
// checks it: a line "<64 lower-case hex digits><two blanks><name>" for every
// chunk in order, then one for the whole file. A name holding a backslash,
// a line feed or a carriage return is written as sha256sum writes it: the
// line begins with a backslash and those characters appear as \\, \n and \r.
struct ChecksumLine {
    std::string hex;
    std::string name;
    bool operator==(const ChecksumLine&) const = default;
};

inline constexpr const char* ChecksumExtension = ".sha256";

// The longest checksum file any series can need: a line for each of 65,535
// chunks and one for the whole file, each with an escaped name of the longest
// a file system gives (255 UTF-16 units on Windows are at most 765 bytes of
// UTF-8; 1,024 leaves room), and a byte-order mark. A larger file is refused
// without being read.
inline constexpr std::int64_t MaxNameBytes = 1024;
inline constexpr std::int64_t MaxChecksumLineBytes = 1 + 64 + 2 + 2 * MaxNameBytes + 2;
inline constexpr std::int64_t MaxChecksumFileBytes = 3 + (65535 + 1) * MaxChecksumLineBytes;
// A commander-style .crc file holds a few short lines.
inline constexpr std::int64_t MaxCrcFileBytes = 64 * 1024;

// One line with its line end (LF).
std::string FormatChecksumLine(const ChecksumLine& line);
// One line without its line end, as sha256sum reads it (also with "*" for
// binary mode, and in upper-case hex); nothing when it is no such line.
std::optional<ChecksumLine> ParseChecksumLine(std::string_view line);

// What the checksum file beside a series' first chunk says of it.
struct SeriesChecksums {
    std::string path;                 // the checksum file
    std::vector<std::string> chunks;  // the listed chunks' paths, in order
    std::vector<std::string> hashes;  // their SHA-256, in the same order
    std::optional<std::string> whole; // the joined file's SHA-256, when listed
};

// Reads NAME.sha256 beside the first chunk of `series`, NAME being
// `joinedName`; nothing when there is none. A UTF-8 byte-order mark at its
// start is skipped, and names compare as the file system compares them.
// Throws tolvar::Error when it cannot be read or parsed, is larger than
// MaxChecksumFileBytes, or lists a name that is not the next chunk of this
// series or the joined file.
std::optional<SeriesChecksums> ReadSeriesChecksums(const ChunkSeries& series, const std::string& joinedName,
                                                   const PathRules& rules);

// The checksum file that commander-style file managers write beside their
// splits (bigfile.001, bigfile.002, ... with bigfile.crc): "filename=",
// "filenameutf8=", "size=" and "crc32=" lines; others are ignored.
struct CrcRecord {
    std::string path;         // the .crc file
    std::string originalName; // the name the file had when it was split
    std::int64_t size = 0;
    std::string crc32; // 8 lower-case hex digits
};

// Looks beside the first chunk for the joined file's name with ".crc"
// appended, then with its last extension replaced by ".crc", and takes the
// first whose "filename=" (or "filenameutf8=") names the joined file, or the
// file whose chunks a file manager would have named as these ("photo.png"
// for photo.001); names compare as the file system compares them. Nothing
// when there is none. A file found there that names another file, is no such
// .crc file at all, or cannot be read, was not made for this series: it is
// passed over, with a line saying why appended to `passedOver` when given.
std::optional<CrcRecord> ReadCrcRecord(const ChunkSeries& series, const std::string& joinedName, const PathRules& rules,
                                       std::vector<std::string>* passedOver = nullptr);

// The result of checking a series against its checksum file without joining
// it: one line for every chunk that is missing or does not match, and for a
// joined file that would not match. The whole file's line is checked on the
// chunks read in order, as a join would join them: those the file lists, or
// the series up to its first gap when it lists none; it is checked only when
// every listed chunk matched. Nothing to check is a problem too.
struct SeriesCheck {
    std::string checksumFile;
    std::int64_t chunksChecked = 0; // listed chunks checked
    std::int64_t chunksRead = 0;    // chunks read for the whole file's line
    bool wholeChecked = false;
    std::vector<std::string> problems;
};
// Throws tolvar::Error when there is no checksum file, or it cannot be read.
SeriesCheck VerifySeries(const std::string& firstChunk, const PathRules& rules = PathRules::native());

} // namespace tolvar
