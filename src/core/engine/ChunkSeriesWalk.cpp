/*
 * Finds the chunks of a series by building each name from its number and looking for that file.
 * ChunkSeriesWalk goes one step per call while a join runs, and expect() has to come before the
 * first next(), because the expected list is matched by the count of steps taken. FindSeries()
 * goes to the first gap at once. ChunkNumbersAbove() works the other way, from the folder's names
 * back to numbers, which is how chunks beyond a gap are seen.
 */
#include "engine/ChunkSeriesWalk.h"

#include "Error.h"
#include "files/FileIO.h"
#include "text/Messages.h"
#include <algorithm>

namespace tolvar {

void ChunkSeriesWalk::expect(std::vector<std::string> chunks, Known known, std::string listedIn) {
    expected_ = std::move(chunks);
    known_ = known;
    listedIn_ = std::move(listedIn);
}

std::optional<std::string> ChunkSeriesWalk::next(EngineRun& run) {
    // number_ starts one below the first number, so the first call lands on the first chunk. The
    // index is counted apart from it, since a series need not start at 1.
    ++number_;
    const std::size_t index = walked_++;
    std::string chunkPath = series_.nameOf(rules_, number_);
    // The prompt comes before any look at the file, which may be on the disk still to be inserted.
    // OK clears an earlier cancel, but the poll below can set it again.
    if (floppy_)
        run.setPromptAnswer(askForDisk(run.host(), chunkPath));
    if (run.cancelled())
        return std::nullopt;
    // Only the length of the expected list matters here; the path itself is built from the number.
    if (index < expected_.size()) {
        if (!FileExists(chunkPath))
            throwMissing(chunkPath);
        return chunkPath;
    }
    if (known_ == Known::Listed || !FileExists(chunkPath))
        return std::nullopt;
    return chunkPath;
}

void ChunkSeriesWalk::throwMissing(const std::string& chunkPath) const {
    if (known_ == Known::Listed)
        throw Error(messages::ChunkListedMissing(chunkPath, listedIn_));
    throw Error(messages::ChunkDisappeared(chunkPath));
}

bool ChunkSeriesWalk::askForDisk(EngineHost& host, const std::string& chunkPath) const {
    // The space stands in for an empty path, on which front() would be undefined.
    const char drive = UpperAscii(chunkPath.empty() ? ' ' : chunkPath.front());
    const auto answer = host.showMessage(messages::InsertNextFloppy(rules_.fileName(chunkPath), drive),
                                         messages::NextFileCaption, MessageIcon::Information, MessageButtons::OkCancel);
    return answer == MessageAnswer::Ok;
}

std::vector<FoundChunk> FindSeries(const ChunkSeries& series, const PathRules& rules) {
    std::vector<FoundChunk> chunks;
    for (std::int64_t number = series.firstNumber;; ++number) {
        std::string path = series.nameOf(rules, number);
        const auto size = ListedFileSize(path); // one look per chunk: a long series has thousands
        if (!size)
            return chunks;
        chunks.push_back({std::move(path), *size});
    }
}

std::int64_t SeriesBytes(const std::vector<FoundChunk>& chunks) {
    std::int64_t bytes = 0;
    // Skips the -1 of a chunk that could not be sized: 100, -1 and 50 add up to 150.
    for (const FoundChunk& chunk : chunks)
        if (chunk.size > 0)
            bytes += chunk.size;
    return bytes;
}

std::vector<std::int64_t> ChunkNumbersAbove(const ChunkSeries& series, const PathRules& rules, std::int64_t after) {
    // The name of any chunk is the same text up to its number.
    const std::string first = rules.fileName(series.nameOf(rules, 1));
    // Cuts the number off the name of chunk 1: where that is written "001", "y.001" leaves "y.".
    const std::string stem = first.substr(0, first.size() - FormatChunkNumber(1, series.padded).size());
    std::vector<std::int64_t> numbers;
    for (const std::string& name : FileNamesIn(rules.folderPart(series.firstChunk))) {
        // At least one digit must follow the stem, or stoll would throw, and at most 18, which
        // always fit in 64 bits.
        if (name.size() <= stem.size() || name.size() > stem.size() + 18 || name.compare(0, stem.size(), stem) != 0)
            continue;
        const std::string digits = name.substr(stem.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::int64_t number = std::stoll(digits);
        // Writing the number back must give the same digits, so "007" does not count in a series
        // that writes 7 as "7".
        if (number > after && FormatChunkNumber(number, series.padded) == digits &&
            FileExists(series.nameOf(rules, number)))
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<std::int64_t> NextChunkAbove(const ChunkSeries& series, const PathRules& rules, std::int64_t after) {
    const std::vector<std::int64_t> numbers = ChunkNumbersAbove(series, rules, after);
    if (numbers.empty())
        return std::nullopt;
    return numbers.front();
}

std::vector<std::string> ShortChunks(const std::vector<FoundChunk>& chunks) {
    std::vector<std::string> paths;
    // Written as i + 1 because size() - 1 would wrap round on an empty list. Sizes 100, 60, 100,
    // 40 report only the 60. If the first chunk has size -1, nothing is shorter than it.
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i)
        if (chunks[i].size >= 0 && chunks[i].size < chunks.front().size)
            paths.push_back(chunks[i].path);
    return paths;
}

std::vector<std::string> ShortChunkWarnings(const std::vector<FoundChunk>& chunks) {
    std::vector<std::string> warnings;
    for (const std::string& path : ShortChunks(chunks))
        warnings.push_back(messages::ChunkShorterThanFirst(path));
    return warnings;
}

} // namespace tolvar
