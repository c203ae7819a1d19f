#pragma once

#include "rules/PathRules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvar {

// Chunk numbers as they appear in names: "%.3d" (padded) or "%d" (plain).
std::string FormatChunkNumber(std::int64_t number, bool padded);

// Name of chunk `number` of a split: CombinePath(destFolder, file-name part of
// source) + "." + number.
std::string SplitChunkName(const PathRules& rules, std::string_view destFolder, std::string_view source,
                           std::int64_t number, bool padded);

// The series a join reads, chosen by the first chunk's extension alone:
// ".1" plain from 1; ".000" padded from 0; anything else padded from 1.
struct ChunkSeries {
    std::string firstChunk; // the path the user picked
    bool padded = true;
    std::int64_t firstNumber = 1;

    static ChunkSeries of(const PathRules& rules, std::string_view firstChunk);
    // The first chunk's path with its extension replaced by "." + number.
    std::string nameOf(const PathRules& rules, std::int64_t number) const;
};

// Name of the joined file: the file-name part of StripExtension(firstChunk).
std::string JoinedFileName(const PathRules& rules, std::string_view firstChunk);

// Path of the joined file: CombinePath(destFolder, JoinedFileName(firstChunk)).
std::string JoinOutputPath(const PathRules& rules, std::string_view destFolder, std::string_view firstChunk);

} // namespace tolvar
