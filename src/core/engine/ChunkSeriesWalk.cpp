#include "engine/ChunkSeriesWalk.h"

#include "Error.h"
#include "files/FileIO.h"
#include "text/TextRules.h"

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
        throw Error("Chunk file \"" + chunkPath + "\" listed in \"" + listedIn_ + "\" is missing.");
    throw Error("Chunk file \"" + chunkPath + "\" disappeared during the join.");
}

bool ChunkSeriesWalk::askForDisk(EngineHost& host, const std::string& chunkPath) const {
    const std::string drive(1, UpperAscii(chunkPath.empty() ? ' ' : chunkPath.front()));
    const auto answer =
        host.showMessage("Insert next floppy disk containing \"" + EscapeControlCharacters(rules_.fileName(chunkPath)) +
                             "\" into drive " + drive + ".",
                         "Next File", MessageIcon::Information, MessageButtons::OkCancel);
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
            warnings.push_back("Chunk file \"" + chunks[i].path +
                               "\" is shorter than the first chunk: the series "
                               "may be damaged.");
    return warnings;
}

} // namespace tolvar
