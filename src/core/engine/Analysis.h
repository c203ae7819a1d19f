#pragma once

#include "rules/PathRules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tolvar {

// The split analysis: what a split of `path` into chunks of `chunkBytes` will
// make. Throws tolvar::Error("Unable to open \"<path>\".") when the file is
// empty or cannot be opened.
struct SplitAnalysis {
    std::int64_t fileSize = 0;
    std::int64_t chunkBytes = 0;
    std::int64_t chunkCount = 0; // the true count, even above MaxChunkCount

    std::string fileSizeText(const std::string& sep) const;   // "%1.0n KB"
    std::string chunkSizeText(const std::string& sep) const;  // "%1.0n KB"
    std::string chunkCountText(const std::string& sep) const; // "%1.0n file(s)"
};
SplitAnalysis AnalyzeSplit(const std::string& path, std::int64_t chunkBytes);

// The join census: the chunks a join of the series starting at `firstChunk`
// would read, and their total size. Reads no content and never fails: a
// missing series counts 0 files of 0 KB.
struct JoinCensus {
    std::int64_t chunkCount = 0;
    std::int64_t totalBytes = 0;

    // The checksum file beside the series, if any: its path, its kind
    // ("SHA-256" or "CRC-32"), the chunks it lists, and why it cannot be
    // used when it cannot.
    std::string checksumFile;
    std::string checksumKind;
    std::int64_t checksumChunks = 0;
    std::string checksumProblem;
    // Files beside the series that looked like its checksum file but were
    // passed over, each with the reason.
    std::vector<std::string> checksumNotes;
    // Without a checksum file: every chunk but the last that is shorter than
    // the first, a sign of a damaged series.
    std::vector<std::string> warnings;
    // A gap in the series with chunks of it numbered above: the first missing
    // chunk and the next one there (empty when the series has no such gap).
    // A join refuses such a series.
    std::string missingChunk;
    std::string chunkAfterGap;

    std::string chunkCountText() const;                     // "%d files"
    std::string fileSizeText(const std::string& sep) const; // "%1.0n KB"
    std::string checksumText() const;                       // "Checksum file: ..."
    std::string gapText() const;                            // what the gap is, empty when there is none
};
JoinCensus CensusJoin(const std::string& firstChunk, const PathRules& rules = PathRules::native());

} // namespace tolvar
