#include "ChunkSize.h"

#include "formats/Settings.h"
#include "text/TextRules.h"

#include <array>
#include <cctype>
#include <limits>

namespace tolvar::cli {

namespace {

// Exact arithmetic on sizes typed with many digits.
__extension__ using Wide = unsigned __int128;

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = KiB * 1024;
constexpr std::int64_t GiB = MiB * 1024;
constexpr std::int64_t TiB = GiB * 1024;

struct Unit {
    std::string_view name; // as typed, letters in any case
    std::int64_t bytes;
};

constexpr std::array<Unit, 12> Units{{
    {"k", KiB},
    {"kib", KiB},
    {"m", MiB},
    {"mib", MiB},
    {"g", GiB},
    {"gib", GiB},
    {"t", TiB},
    {"tib", TiB},
    {"kb", 1000},
    {"mb", 1000 * 1000},
    {"gb", 1000 * 1000 * 1000},
    {"tb", std::int64_t{1000} * 1000 * 1000 * 1000},
}};

struct MediaPreset {
    const char* name;
    std::int64_t bytes;
};

// Today's media and limits. The man page gives the source of every figure.
constexpr std::array<MediaPreset, 4> MediaPresets{{
    // The largest FAT32 file, 4 GiB - 1 byte, rounded down to 4 KiB clusters.
    {"fat32", std::int64_t{4294963200}},
    // A 700 MB (80-minute) CD-R holds 360,000 sectors of 2,048 bytes; 700 MiB
    // leave 1,600 of them for the disc's file system.
    {"cd", 700 * MiB},
    // A single-layer DVD±R holds 2,295,104 sectors of 2,048 bytes
    // (4,700,372,992 bytes); 4,480 MiB leave 1,344 of them for the file system.
    {"dvd", 4480 * MiB},
    // A 25 MB (25,000,000 bytes) attachment limit: base64 turns every 57 bytes
    // into a 76-character line and CR LF (78 bytes), so 17 MiB become
    // 24,393,192 bytes, leaving about 600 KB for the mail's headers and text.
    {"email", 17 * MiB},
}};

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::optional<std::int64_t> UnitBytes(std::string_view name) {
    const std::string lower = Lower(name);
    for (const Unit& unit : Units)
        if (lower == unit.name)
            return unit.bytes;
    return std::nullopt;
}

// "digits[.digits]" times `unit`, rounded down to whole bytes; nothing when
// the text is no such number. A number past every limit stays past them: the
// count saturates instead of wrapping.
std::optional<std::uint64_t> ScaledNumber(std::string_view number, std::int64_t unit) {
    const std::size_t dot = number.find('.');
    const std::string_view whole = number.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : number.substr(dot + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
    constexpr std::uint64_t Saturated = std::numeric_limits<std::uint64_t>::max();
    // Exact in unsigned 128 bits: a whole part kept below 2^64 times a unit
    // below 2^41, and at most 18 decimals (more cannot change a byte count).
    Wide bytes = 0;
    for (char c : whole) {
        bytes = bytes * 10 + static_cast<unsigned>(c - '0');
        if (bytes > Saturated)
            return Saturated;
    }
    bytes *= static_cast<std::uint64_t>(unit);
    Wide numerator = 0;
    Wide denominator = 1;
    for (char c : fraction.substr(0, 18)) {
        numerator = numerator * 10 + static_cast<unsigned>(c - '0');
        denominator *= 10;
    }
    bytes += numerator * static_cast<std::uint64_t>(unit) / denominator;
    return bytes > Saturated ? Saturated : static_cast<std::uint64_t>(bytes);
}

const std::string Syntax = "SIZE is a number with an optional unit, such as 1413 (KiB), 64K, 1.5M, 700MB or 4G";

std::string LimitsText() {
    return "a chunk holds at least 32 KiB (32,768 bytes) and at most 1 PiB";
}

} // namespace

std::variant<std::int64_t, std::string> ParseChunkSize(std::string_view text) {
    // The window's whole-number syntax (hexadecimal included) counts KiB.
    if (const std::optional<std::int32_t> kb = ParseWholeNumber(text)) {
        if (*kb < MinChunkBytes / KiB)
            return LimitsText();
        return std::int64_t{*kb} * KiB;
    }
    std::size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[text.size() - 1 - letters])))
        ++letters;
    const std::string_view number = text.substr(0, text.size() - letters);
    const std::string_view unitName = text.substr(text.size() - letters);
    const std::optional<std::int64_t> unit = unitName.empty() ? KiB : UnitBytes(unitName);
    const std::optional<std::uint64_t> bytes = unit ? ScaledNumber(number, *unit) : std::nullopt;
    if (!bytes)
        return Syntax;
    if (*bytes < static_cast<std::uint64_t>(MinChunkBytes) || *bytes > static_cast<std::uint64_t>(MaxChunkBytes))
        return LimitsText();
    return static_cast<std::int64_t>(*bytes);
}

std::vector<std::string> PresetNames() {
    std::vector<std::string> names;
    for (const ChunkPreset& preset : ChunkPresets)
        names.emplace_back(preset.name);
    for (const MediaPreset& preset : MediaPresets)
        names.emplace_back(preset.name);
    return names;
}

std::optional<std::int64_t> PresetChunkBytes(std::string_view name) {
    for (const ChunkPreset& preset : ChunkPresets)
        if (name == preset.name)
            return std::int64_t{preset.kb} * KiB;
    for (const MediaPreset& preset : MediaPresets)
        if (name == preset.name)
            return preset.bytes;
    return std::nullopt;
}

std::variant<std::int64_t, std::string> EqualPartBytes(std::int64_t fileSize, std::int64_t parts) {
    const std::int64_t part = parts <= 0 || fileSize <= 0 ? 0 : fileSize / parts + (fileSize % parts != 0);
    if (part < MinChunkBytes)
        return "each of " + std::to_string(parts) + " parts would hold " + std::to_string(part) +
               " bytes, less than the 32 KiB (32,768 bytes) a chunk holds at least";
    if ((fileSize + part - 1) / part != parts)
        return "parts of one size cannot make exactly " + std::to_string(parts) + ": those of " + std::to_string(part) +
               " bytes end the file after " + std::to_string((fileSize + part - 1) / part);
    return part;
}

} // namespace tolvar::cli
