/*
 * Formats and parses checksum lines, finds the checksum or .crc file that belongs to a chunk
 * series, and checks the chunks on disk against the former. Verification first derives the joined
 * name from the first chunk, then loads the expected hashes, then reads the chunks in order,
 * feeding each block to the chunk's own digest and to one digest running over the whole series. A
 * malformed .sha256 file stops the work with an error, whereas an unsuitable .crc file is merely
 * passed over. Hashes are held in lower case so that plain string comparison is enough.
 */
#include "formats/ChecksumFile.h"

#include "Error.h"
#include "copy/Digest.h"
#include "files/FileIO.h"
#include "files/SystemText.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <cctype>

namespace tolvar {

namespace {

// A SHA-256 digest is 32 bytes, each written as two hex digits.
constexpr std::size_t HexDigits = 64;

bool NeedsEscape(std::string_view name) {
    return name.find_first_of("\\\n\r") != std::string_view::npos;
}

std::string Escaped(std::string_view name) {
    std::string out;
    for (const char c : name) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Reverses Escaped(). A backslash at the very end, or before a character other than a backslash,
// "n" or "r", makes the whole name unreadable instead of being kept as it is.
std::optional<std::string> Unescaped(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then moves past
        // the pair.
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::optional<std::string> LowerHex(std::string_view text, std::size_t digits) {
    if (text.size() != digits)
        return std::nullopt;
    std::string hex;
    for (const char c : text) {
        // The cast matters: a byte above 127 may be a negative char, which the ctype functions do
        // not accept.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return hex;
}

// Notepad's "UTF-8 with BOM" and Windows PowerShell 5.1 begin a file with a
// byte-order mark; sha256sum reads it as part of the first line.
std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (text.substr(0, Mark.size()) == Mark)
        text.remove_prefix(Mark.size());
    return text;
}

// The file's lines without their line ends (LF, or CR LF as an editor on
// Windows may leave them); a last line without an end counts too.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

[[noreturn]] void ThrowUnreadable(const std::string& path, const std::string& why) {
    throw Error(messages::ChecksumFileUnusable(path, why));
}

std::string FolderOf(const ChunkSeries& series, const PathRules& rules) {
    return rules.folderPart(series.firstChunk);
}

// The folder part is joined to the name directly, so it has to carry its own separator.
std::string ChecksumPathOf(const ChunkSeries& series, const std::string& joinedName, const PathRules& rules) {
    return FolderOf(series, rules) + joinedName + ChecksumExtension;
}

} // namespace

std::string FormatChecksumLine(const ChecksumLine& line) {
    if (NeedsEscape(line.name))
        return "\\" + line.hex + "  " + Escaped(line.name) + "\n";
    return line.hex + "  " + line.name + "\n";
}

std::optional<ChecksumLine> ParseChecksumLine(std::string_view line) {
    // The leading backslash is removed before anything is measured, so the offsets below hold for
    // both forms of line.
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);
    // The shortest line is 67 characters: the hash at 0 to 63, a blank at 64, a blank or "*" at
    // 65, and at least one character of name from 66. The length is tested first, which keeps the
    // indexing in range.
    if (line.size() < HexDigits + 3 || line[HexDigits] != ' ' ||
        (line[HexDigits + 1] != ' ' && line[HexDigits + 1] != '*'))
        return std::nullopt;
    auto hex = LowerHex(line.substr(0, HexDigits), HexDigits);
    std::optional<std::string> name = std::string(line.substr(HexDigits + 2));
    if (escaped)
        name = Unescaped(*name);
    if (!hex || !name || name->empty())
        return std::nullopt;
    return ChecksumLine{std::move(*hex), std::move(*name)};
}

std::optional<SeriesChecksums> ReadSeriesChecksums(const ChunkSeries& series, const std::string& joinedName,
                                                   const PathRules& rules) {
    SeriesChecksums checks;
    checks.path = ChecksumPathOf(series, joinedName, rules);
    if (!FileExists(checks.path))
        return std::nullopt;
    const auto text = ReadFileUpTo(checks.path, MaxChecksumFileBytes);
    if (!text)
        ThrowUnreadable(checks.path, messages::ChecksumFileTooLarge(GroupDigits(MaxChecksumFileBytes, ",")));
    std::size_t number = 0;
    for (const std::string_view raw : LinesOf(WithoutByteOrderMark(*text))) {
        // Counted before blank lines are skipped, so an error gives the line number an editor
        // would show.
        ++number;
        if (raw.empty())
            continue;
        const auto line = ParseChecksumLine(raw);
        if (!line)
            ThrowUnreadable(checks.path, messages::NotAChecksumLine(number));
        // The joined file's line may stand anywhere, but only the first is taken; a second one
        // goes on to the chunk test below.
        if (SameNameOnDisk(line->name, joinedName) && !checks.whole) {
            checks.whole = line->hex;
            continue;
        }
        // The number of chunks accepted so far determines which name must come next. In a series
        // starting at 1, after two accepted chunks this line has to name chunk 3, so a skipped,
        // repeated or reordered chunk is refused.
        const std::int64_t chunkNumber = series.firstNumber + static_cast<std::int64_t>(checks.chunks.size());
        const std::string chunk = series.nameOf(rules, chunkNumber);
        if (!SameNameOnDisk(line->name, rules.fileName(chunk)))
            ThrowUnreadable(checks.path, messages::ListsWrongChunk(line->name, rules.fileName(chunk)));
        // Both lists grow together, so the same index gives a chunk and its hash.
        checks.chunks.push_back(chunk);
        checks.hashes.push_back(line->hex);
    }
    if (checks.chunks.empty() && !checks.whole)
        ThrowUnreadable(checks.path, messages::ListsNoFile);
    return checks;
}

namespace {

std::optional<std::int64_t> ParseSize(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit of about 9.22 x 10^18, so stoll cannot overflow;
    // a sign or a blank is refused as well.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoll(std::string(text));
}

// The record in a .crc file; nothing, with the reason in `why`, when the
// file is no commander-style .crc file.
std::optional<CrcRecord> ParseCrcRecord(const std::string& path, std::string& why, std::vector<std::string>& names) {
    CrcRecord record;
    record.path = path;
    std::optional<std::int64_t> size;
    std::optional<std::string> crc;
    std::string name, utf8Name;
    const auto text = ReadFileUpTo(path, MaxCrcFileBytes);
    if (!text) {
        why = messages::CrcTooLarge;
        return std::nullopt;
    }
    for (const std::string_view line : LinesOf(WithoutByteOrderMark(*text))) {
        // Only the first "=" divides the line, so "filename=a=b.txt" gives the name "a=b.txt".
        // When a key is repeated the last one counts, even if its value cannot be parsed.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "size")
            size = ParseSize(value);
        else if (key == "crc32")
            crc = LowerHex(value, 8);
        else if (key == "filename")
            name = value;
        else if (key == "filenameutf8")
            utf8Name = value;
    }
    if (!size || !crc) {
        why = messages::NoReadableCrc;
        return std::nullopt;
    }
    record.size = *size;
    record.crc32 = *crc;
    // The name in this system's 8-bit text: the UTF-8 one where that text is
    // UTF-8, else the one in the ANSI code page.
    const bool utf8First = SystemTextIsUtf8();
    const std::string& first = utf8First ? utf8Name : name;
    record.originalName = first.empty() ? (utf8First ? name : utf8Name) : first;
    // Both spellings go back to the caller, which accepts a match on either; `originalName` is the
    // one shown in messages.
    names = {name, utf8Name};
    return record;
}

// A file manager names the chunks of "photo.png" photo.001, photo.002, ...;
// a series "photo.png.001" is named after the whole name.
bool NamesJoinedFile(const std::string& recorded, const std::string& joinedName, const PathRules& rules) {
    if (recorded.empty())
        return false;
    // A recorded path is reduced to its last part before it is compared.
    const std::string name = rules.fileName(recorded);
    // With "photo.png" recorded, both "photo.png" and "photo" are accepted as the joined name. The
    // shortening is applied to the recorded name only, so a recorded "photo" does not match
    // "photo.png".
    return SameNameOnDisk(name, joinedName) ||
           (!rules.extension(name).empty() && SameNameOnDisk(rules.changeExtension(name, ""), joinedName));
}

} // namespace

std::optional<CrcRecord> ReadCrcRecord(const ChunkSeries& series, const std::string& joinedName, const PathRules& rules,
                                       std::vector<std::string>* passedOver) {
    const std::string folder = FolderOf(series, rules);
    std::vector<std::string> names{joinedName + ".crc"};
    // For "photo.png" the candidates are "photo.png.crc" and then "photo.crc". When both come out
    // the same, the file is tried once and so reported at most once.
    if (const std::string replaced = rules.changeExtension(joinedName, ".crc"); replaced != names.front())
        names.push_back(replaced);
    for (const std::string& candidate : names) {
        const std::string path = folder + candidate;
        if (!FileExists(path))
            continue;
        std::string why;
        // Errors are caught for each candidate, so an unreadable first file does not keep the
        // second from being tried.
        try {
            std::vector<std::string> recorded;
            if (auto record = ParseCrcRecord(path, why, recorded)) {
                for (const std::string& name : recorded)
                    if (NamesJoinedFile(name, joinedName, rules))
                        return record;
                // `originalName` is empty only when both recorded names are, which separates a
                // file that names nothing from one made for something else.
                why = record->originalName.empty() ? std::string(messages::CrcNamesNoFile)
                                                   : messages::CrcMadeFor(record->originalName);
            }
        } catch (const Error& error) {
            why = error.describe() + ".";
        }
        if (passedOver)
            passedOver->push_back(messages::CrcPassedOver(path, why));
    }
    return std::nullopt;
}

namespace {

// Feeds the file at `path` to every digest given.
void HashInto(const std::string& path, std::initializer_list<Digest*> digests) {
    InputFile file(path);
    std::vector<unsigned char> buffer(1 << 20);
    while (const std::size_t got = file.read(buffer.data(), buffer.size()))
        for (Digest* digest : digests)
            if (digest)
                digest->update(buffer.data(), got);
}

// The chunks a join would read: those listed, or the series up to its gap.
std::vector<std::string> ChunksToRead(const ChunkSeries& series, const SeriesChecksums& checks,
                                      const PathRules& rules) {
    // Listed chunks are returned without looking at the disk, so that a missing one can be
    // reported. Without a list the files themselves decide: with chunks 1, 2 and 4 present, only 1
    // and 2 are returned.
    if (!checks.chunks.empty())
        return checks.chunks;
    std::vector<std::string> chunks;
    for (std::int64_t number = series.firstNumber;; ++number) {
        std::string path = series.nameOf(rules, number);
        if (!FileExists(path))
            return chunks;
        chunks.push_back(std::move(path));
    }
}

} // namespace

SeriesCheck VerifySeries(const std::string& firstChunk, const PathRules& rules) {
    const ChunkSeries series = ChunkSeries::of(rules, firstChunk);
    const std::string joinedName = JoinedFileName(rules, firstChunk);
    const auto checks = ReadSeriesChecksums(series, joinedName, rules);
    if (!checks)
        throw Error(messages::NoChecksumFile(ChecksumPathOf(series, joinedName, rules)));
    SeriesCheck result;
    result.checksumFile = checks->path;
    // This digest lives across the whole loop and depends on the chunks being fed in series order.
    const auto whole = checks->whole ? MakeSha256() : nullptr;
    const std::vector<std::string> chunks = ChunksToRead(series, *checks, rules);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const std::string& chunk = chunks[i];
        // Either every chunk here comes from the list or none does; in the second case there are
        // no hashes, and the chunks only feed the whole digest.
        const bool listed = i < checks->hashes.size();
        // Counted before the chunk is looked for, so a missing listed chunk is included.
        result.chunksChecked += listed ? 1 : 0;
        if (!FileExists(chunk)) {
            result.problems.push_back(messages::ChunkMissing(chunk));
            continue;
        }
        try {
            const auto own = listed ? MakeSha256() : nullptr;
            HashInto(chunk, {own.get(), whole.get()});
            ++result.chunksRead;
            if (own && own->finish() != checks->hashes[i])
                result.problems.push_back(messages::ChunkDoesNotMatchItsChecksum(chunk));
        } catch (const Error& error) {
            // A read error becomes a problem line and the loop goes on, so one run reports on all
            // the chunks.
            result.problems.push_back(error.describe());
        }
    }
    // After a missing, unreadable or differing chunk the running digest no longer describes the
    // intended file, so it is compared only when there are no problems. With no chunk read it
    // would be the hash of no data.
    if (whole && result.problems.empty() && result.chunksRead > 0) {
        result.wholeChecked = true;
        if (whole->finish() != *checks->whole)
            result.problems.push_back(messages::JoinedChunksDoNotMatch(joinedName));
    }
    // Reached when the file lists only the joined file and no chunk is on disk; without this the
    // result would have no problems although nothing was compared.
    if (result.chunksChecked == 0 && !result.wholeChecked && result.problems.empty())
        result.problems.push_back(messages::NothingToCheck(checks->path));
    return result;
}

} // namespace tolvar
