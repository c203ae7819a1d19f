#include "ChunkSize.h"

#include "formats/Settings.h"
#include "text/TextRules.h"

#include <utility>

namespace tolvar::cli {

namespace {

// KiB per unit of a suffix letter; 0 when the letter is no suffix.
std::int64_t SuffixKB(char c) {
    switch (c) {
    case 'K':
    case 'k': return 1;
    case 'M':
    case 'm': return 1024;
    case 'G':
    case 'g': return 1024 * 1024;
    default: return 0;
    }
}

} // namespace

std::optional<std::int64_t> ParseChunkSizeKB(std::string_view text) {
    std::int64_t unitKB = 1;
    if (!text.empty()) {
        if (std::int64_t suffix = SuffixKB(text.back()); suffix != 0) {
            unitKB = suffix;
            text.remove_suffix(1);
        }
    }
    const std::optional<std::int32_t> number = ParseWholeNumber(text);
    if (!number) {
        return std::nullopt;
    }
    // A 32-bit count of at most 1 GiB units stays far inside 64 bits, even in bytes.
    const std::int64_t kb = static_cast<std::int64_t>(*number) * unitKB;
    if (kb < MinChunkKB) {
        return std::nullopt;
    }
    return kb;
}

std::vector<std::string> PresetNames() {
    std::vector<std::string> names;
    for (const ChunkPreset& preset : ChunkPresets) {
        names.emplace_back(preset.name);
    }
    return names;
}

std::optional<std::int64_t> PresetChunkKB(std::string_view name) {
    for (const ChunkPreset& preset : ChunkPresets) {
        if (name == preset.name) {
            return preset.kb;
        }
    }
    return std::nullopt;
}

} // namespace tolvar::cli
