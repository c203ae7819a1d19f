/*
 * Sizes up a split or a join before it runs and words the figures for display. AnalyzeSplit
 * measures one file and divides it into chunks, while CensusJoin probes numbered names upward and
 * adds up what it finds.
 */
#include "Analysis.h"

#include "ChunkNames.h"
#include "Error.h"
#include "FileIO.h"
#include "TextRules.h"

#include <string>

namespace tolvar {

std::string SplitAnalysis::fileSizeText(const std::string& sep) const {
    return FormatKB(fileSize, sep) + " KB";
}

std::string SplitAnalysis::chunkSizeText(const std::string& sep) const {
    return FormatKB(chunkBytes, sep) + " KB";
}

std::string SplitAnalysis::chunkCountText(const std::string& sep) const {
    return FormatNumber(static_cast<double>(chunkCount), sep) + " file(s)";
}

SplitAnalysis AnalyzeSplit(const std::string& path, std::int64_t chunkBytes) {
    // Checked before the file is looked at, and it keeps a zero divisor out of the count below.
    // The text shows whole KiB, so -2048 appears as "-2".
    if (chunkBytes <= 0)
        throw Error(FormatWithText("Invalid chunk size (\"%s\").", std::to_string(chunkBytes / 1024)));
    SplitAnalysis result;
    result.fileSize = ProbeFileSize(path);
    // An empty file is refused just like one that cannot be sized, so a returned chunkCount is at
    // least 1.
    if (result.fileSize <= 0)
        throw Error(FormatWithText("Unable to open \"%s\".", path));
    result.chunkBytes = chunkBytes;
    // Rounds up without a prior addition that could overflow: 2500 bytes in chunks of 1000 give 2
    // + 1 = 3, and 2000 give exactly 2.
    result.chunkCount = result.fileSize / chunkBytes + (result.fileSize % chunkBytes != 0 ? 1 : 0);
    return result;
}

std::string JoinCensus::chunkCountText() const {
    return std::to_string(chunkCount) + " files";
}

std::string JoinCensus::fileSizeText(const std::string& sep) const {
    return FormatKB(totalBytes, sep) + " KB";
}

JoinCensus CensusJoin(const std::string& firstChunk, const PathRules& rules) {
    const ChunkSeries series = ChunkSeries::of(rules, firstChunk);
    JoinCensus census;
    // The first gap ends the count: starting at 1 with files 1, 2 and 4 present, the census is 2.
    for (std::int64_t number = series.firstNumber;; ++number) {
        const std::string name = series.nameOf(rules, number);
        if (!FileExists(name))
            break;
        // A chunk that exists but cannot be sized (no read access, locked)
        // still belongs to the series the join would read: it is counted,
        // and adds nothing to the total.
        const std::int64_t size = ProbeFileSize(name);
        if (size > 0)
            census.totalBytes += size;
        ++census.chunkCount;
    }
    return census;
}

} // namespace tolvar
