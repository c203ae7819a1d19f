#include "engine/Analysis.h"

#include "Error.h"
#include "engine/ChunkSeriesWalk.h"
#include "files/FileIO.h"
#include "formats/ChecksumFile.h"
#include "rules/ChunkNames.h"
#include "text/TextRules.h"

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
    if (chunkBytes <= 0)
        throw Error(FormatWithText("Invalid chunk size (\"%s\").", std::to_string(chunkBytes / 1024)));
    SplitAnalysis result;
    result.fileSize = ProbeFileSize(path);
    if (result.fileSize <= 0)
        throw Error(FormatWithText("Unable to open \"%s\".", path));
    result.chunkBytes = chunkBytes;
    result.chunkCount = result.fileSize / chunkBytes + (result.fileSize % chunkBytes != 0 ? 1 : 0);
    return result;
}

std::string JoinCensus::chunkCountText() const {
    return std::to_string(chunkCount) + " files";
}

std::string JoinCensus::fileSizeText(const std::string& sep) const {
    return FormatKB(totalBytes, sep) + " KB";
}

namespace {

// The checksum file a join would check the series against.
void FindChecksumFile(const ChunkSeries& series, const std::string& firstChunk, const PathRules& rules,
                      JoinCensus& census) {
    const std::string joinedName = JoinedFileName(rules, firstChunk);
    try {
        if (const auto checks = ReadSeriesChecksums(series, joinedName, rules)) {
            census.checksumFile = checks->path;
            census.checksumKind = "SHA-256";
            census.checksumChunks = static_cast<std::int64_t>(checks->chunks.size());
        } else if (const auto crc = ReadCrcRecord(series, joinedName, rules, &census.checksumNotes)) {
            census.checksumFile = crc->path;
            census.checksumKind = "CRC-32";
        }
    } catch (const Error& error) {
        census.checksumProblem = error.describe();
    }
}

} // namespace

std::string JoinCensus::checksumText() const {
    if (!checksumProblem.empty())
        return "Checksum file: cannot be used (" + checksumProblem + ")";
    if (checksumFile.empty())
        return "Checksum file: none";
    if (checksumKind == "CRC-32")
        return "Checksum file: " + checksumFile + " (size and CRC-32 of the joined file)";
    return "Checksum file: " + checksumFile + " (" + std::to_string(checksumChunks) + " chunks listed, SHA-256)";
}

JoinCensus CensusJoin(const std::string& firstChunk, const PathRules& rules) {
    const ChunkSeries series = ChunkSeries::of(rules, firstChunk);
    const std::vector<FoundChunk> chunks = FindSeries(series, rules);
    JoinCensus census;
    census.chunkCount = static_cast<std::int64_t>(chunks.size());
    census.totalBytes = SeriesBytes(chunks);
    FindChecksumFile(series, firstChunk, rules, census);
    if (census.checksumFile.empty() && census.checksumProblem.empty())
        census.warnings = ShortChunkWarnings(chunks);
    return census;
}

} // namespace tolvar
