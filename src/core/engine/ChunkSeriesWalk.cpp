#include "engine/ChunkSeriesWalk.h"

#include "Error.h"
#include "files/FileIO.h"
#include "text/Messages.h"

namespace tolvar {

void ChunkSeriesWalk::expect(std::vector<std::string> chunks, Known known, std::string listedIn) {
    expected_ = std::move(chunks);
    known_ = known;
    listedIn_ = std::move(listedIn);
}

std::optional<std::string> ChunkSeriesWalk::next(EngineRun& run) {
    ++number_;
    const std::size_t index = walked_++;
    std::string chunkPath = series_.nameOf(rules_, number_);
    if (floppy_)
        run.setPromptAnswer(askForDisk(run.host(), chunkPath));
    if (run.cancelled())
        return std::nullopt;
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
    for (const FoundChunk& chunk : chunks)
        if (chunk.size > 0)
            bytes += chunk.size;
    return bytes;
}

std::vector<std::string> ShortChunkWarnings(const std::vector<FoundChunk>& chunks) {
    std::vector<std::string> warnings;
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i)
        if (chunks[i].size >= 0 && chunks[i].size < chunks.front().size)
            warnings.push_back(messages::ChunkShorterThanFirst(chunks[i].path));
    return warnings;
}

} // namespace tolvar
