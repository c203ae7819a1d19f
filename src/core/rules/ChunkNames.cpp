/*
 * Turns chunk numbers into file names for a split, and derives from one picked chunk the names
 * that a join reads and writes. Both directions format the number with FormatChunkNumber, so they
 * agree on its spelling.
 */
#include "rules/ChunkNames.h"

#include <cstdio>

namespace tolvar {

std::string FormatChunkNumber(std::int64_t number, bool padded) {
    char buffer[32];
    // The precision is a minimum number of digits: 7 becomes "007", while 1234 stays "1234".
    std::snprintf(buffer, sizeof buffer, padded ? "%.3lld" : "%lld", static_cast<long long>(number));
    return buffer;
}

std::string SplitChunkName(const PathRules& rules, std::string_view destFolder, std::string_view source,
                           std::int64_t number, bool padded) {
    // The source's own extension stays, so "a.txt" gives "a.txt.001" and JoinedFileName can
    // recover "a.txt" by dropping the last extension.
    return rules.combinePath(destFolder, rules.fileName(source)) + "." + FormatChunkNumber(number, padded);
}

ChunkSeries ChunkSeries::of(const PathRules& rules, std::string_view firstChunk) {
    ChunkSeries series;
    series.firstChunk = std::string(firstChunk);
    // The extension alone decides: the user may pick any member of a padded
    // series, but a plain one only through its ".1" chunk.
    const std::string ext = rules.extension(firstChunk);
    if (ext == ".1") {
        series.padded = false;
        series.firstNumber = 1;
    } else {
        series.padded = true;
        // Picking ".005" still starts the series at 1, not at 5.
        series.firstNumber = ext == ".000" ? 0 : 1;
    }
    return series;
}

std::string ChunkSeries::nameOf(const PathRules& rules, std::int64_t number) const {
    std::string extension = ".";
    extension += FormatChunkNumber(number, padded);
    return rules.changeExtension(firstChunk, extension);
}

std::string JoinedFileName(const PathRules& rules, std::string_view firstChunk) {
    return rules.fileName(StripExtension(firstChunk));
}

std::string JoinOutputPath(const PathRules& rules, std::string_view destFolder, std::string_view firstChunk) {
    return rules.combinePath(destFolder, JoinedFileName(rules, firstChunk));
}

} // namespace tolvar
