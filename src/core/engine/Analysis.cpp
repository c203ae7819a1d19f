/*
 * Works out before any copying what a split would make and what a join would read, and turns the
 * figures into display text. AnalyzeSplit() needs only the file's size and throws on input it
 * cannot use. CensusJoin() finds the series first, then its checksum file, then a gap, and keeps a
 * checksum error as text instead of passing it on. The text methods only format what these two
 * have stored.
 */
#include "engine/Analysis.h"

#include "Error.h"
#include "engine/ChunkSeriesWalk.h"
#include "files/FileIO.h"
#include "formats/ChecksumFile.h"
#include "rules/ChunkNames.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <string>

namespace tolvar {

std::string SplitAnalysis::fileSizeText(const std::string& sep) const {
    return messages::SizeInKB(FormatKB(fileSize, sep));
}

std::string SplitAnalysis::chunkSizeText(const std::string& sep) const {
    return messages::SizeInKB(FormatKB(chunkBytes, sep));
}

std::string SplitAnalysis::chunkCountText(const std::string& sep) const {
    return messages::ChunkCountOfSplit(FormatNumber(static_cast<double>(chunkCount), sep));
}

SplitAnalysis AnalyzeSplit(const std::string& path, std::int64_t chunkBytes) {
    // Must come before the division below, which zero would break. The message gives the size in
    // KB, so -2048 is shown as -2.
    if (chunkBytes <= 0)
        throw Error(messages::InvalidChunkSize(std::to_string(chunkBytes / 1024)));
    SplitAnalysis result;
    result.fileSize = ProbeFileSize(path);
    if (result.fileSize <= 0)
        throw Error(messages::UnableToOpen(path));
    result.chunkBytes = chunkBytes;
    // Rounds up without adding to the file size first, so a huge chunk size cannot overflow: 10
    // bytes in chunks of 4 give 2 + 1 = 3, while 8 bytes give exactly 2.
    result.chunkCount = result.fileSize / chunkBytes + (result.fileSize % chunkBytes != 0 ? 1 : 0);
    return result;
}

std::string JoinCensus::chunkCountText() const {
    return messages::ChunkCountOfSeries(chunkCount);
}

std::string JoinCensus::fileSizeText(const std::string& sep) const {
    return messages::SizeInKB(FormatKB(totalBytes, sep));
}

namespace {

// The checksum file a join would check the series against.
void FindChecksumFile(const ChunkSeries& series, const std::string& firstChunk, const PathRules& rules,
                      JoinCensus& census) {
    const std::string joinedName = JoinedFileName(rules, firstChunk);
    try {
        // The CRC record is looked for only when there are no SHA-256 checksums; an error while
        // reading those skips it too.
        if (const auto checks = ReadSeriesChecksums(series, joinedName, rules)) {
            census.checksumFile = checks->path;
            census.checksumKind = messages::Sha256Kind;
            census.checksumChunks = static_cast<std::int64_t>(checks->chunks.size());
        } else if (const auto crc = ReadCrcRecord(series, joinedName, rules, &census.checksumNotes)) {
            census.checksumFile = crc->path;
            census.checksumKind = messages::Crc32Kind;
        }
    } catch (const Error& error) {
        // The path is set only after a successful read, so a problem leaves checksumFile empty.
        census.checksumProblem = error.describe();
    }
}

} // namespace

std::string JoinCensus::checksumText() const {
    // Tested before the empty path: an unusable file has no path here either, and would otherwise
    // be reported as no checksum file at all.
    if (!checksumProblem.empty())
        return messages::ChecksumFileUnusableLine(checksumProblem);
    if (checksumFile.empty())
        return messages::NoChecksumFileLine;
    if (checksumKind == messages::Crc32Kind)
        return messages::CrcFileLine(checksumFile);
    return messages::Sha256FileLine(checksumFile, checksumChunks);
}

std::string JoinCensus::gapText() const {
    if (missingChunk.empty())
        return {};
    return messages::SeriesHasAGap(missingChunk, chunkAfterGap);
}

JoinCensus CensusJoin(const std::string& firstChunk, const PathRules& rules) {
    const ChunkSeries series = ChunkSeries::of(rules, firstChunk);
    const std::vector<FoundChunk> chunks = FindSeries(series, rules);
    JoinCensus census;
    census.chunkCount = static_cast<std::int64_t>(chunks.size());
    census.totalBytes = SeriesBytes(chunks);
    FindChecksumFile(series, firstChunk, rules, census);
    // An unusable checksum file also suppresses these warnings; its problem is reported instead.
    if (census.checksumFile.empty() && census.checksumProblem.empty())
        census.warnings = ShortChunkWarnings(chunks);
    // The chunks found are numbered without a break, so this is the first number with no file: a
    // series from 1 with 3 chunks gives 4. With no chunks at all, no gap is reported, even if
    // higher numbers exist.
    const std::int64_t missing = series.firstNumber + census.chunkCount;
    if (!chunks.empty())
        if (const auto next = NextChunkAbove(series, rules, missing)) {
            census.missingChunk = series.nameOf(rules, missing);
            census.chunkAfterGap = series.nameOf(rules, *next);
        }
    return census;
}

} // namespace tolvar
