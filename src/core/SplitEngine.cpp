#include "ChunkNames.h"
#include "CopyStream.h"
#include "Engines.h"
#include "Error.h"
#include "FileIO.h"
#include "TextRules.h"

#include <algorithm>

namespace tolvar {

namespace {

constexpr std::size_t SplitBlock = 1024;

std::int64_t ChunksNeeded(std::int64_t size, std::int64_t chunkBytes) {
    return size <= 0 ? 1 : (size + chunkBytes - 1) / chunkBytes;
}

// The chunk numbers of a series are 16-bit: a 65,536th chunk would wrap to
// number 0 and then overwrite chunk 1, so such a split is refused up front.
void RefuseTooManyChunks(const SplitRequest& request, std::int64_t chunks) {
    if (chunks > MaxChunkCount)
        throw Error("File \"" + request.source + "\" would be split into " + std::to_string(chunks) +
                    " files, more than the " + std::to_string(MaxChunkCount) +
                    " a series can hold. Choose a larger chunk size.");
}

bool AskForDisk(EngineHost& host, std::int64_t chunk) {
    const auto answer = host.showMessage("Insert disk #" + std::to_string(chunk) + " to floppy drive then press OK.",
                                         "Information", MessageIcon::Information, MessageButtons::OkCancel);
    return answer == MessageAnswer::Ok;
}

// Copies one chunk's worth of the source into `chunk`, a logical block at a
// time, exactly as the progress window reports it.
void CopyChunk(EngineHost& host, CopyStream& stream, std::int64_t counter, std::int64_t chunkBytes) {
    std::int64_t inChunk = 0;
    for (;;) {
        const std::int64_t position = host.progressPosition();
        host.setStatus({Status::Kind::CreatingFileBlock, "", counter, position, host.progressMaximum()});
        host.setProgressPosition(position + static_cast<std::int64_t>(SplitBlock));
        // Never past the chunk's end, even if the system hands out odd-sized reads.
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(SplitBlock, chunkBytes - inChunk));
        const std::size_t n = stream.transfer(want);
        inChunk += static_cast<std::int64_t>(n);
        host.processEvents();
        if (n == 0 || inChunk == chunkBytes || host.cancelled())
            return;
    }
}

// Room for the whole chunk at once saves the file system allocating it
// piece by piece. A sparse source keeps its holes instead, which reserved
// room would fill.
void ReserveChunk(OutputFile& chunk, const InputFile& source, std::int64_t left, std::int64_t chunkBytes) {
    if (!source.isSparse())
        chunk.reserve(std::min(left, chunkBytes));
}

void RemoveChunks(std::vector<std::string>& fileList) {
    for (const auto& path : fileList)
        DeleteFile(path); // a chunk that is out of reach is passed over
    fileList.clear();
}

} // namespace

RunResult SplitFile(const SplitRequest& request, EngineHost& host, const PathRules& rules) {
    const std::int64_t size = ProbeFileSize(request.source);
    const std::int64_t chunkBytes = request.chunkKB * 1024;
    if (chunkBytes <= 0)
        throw Error("Invalid chunk size (\"" + std::to_string(request.chunkKB) + "\").");
    const bool floppy = IsSplitFloppy(request.destFolder);
    host.setProgressMaximum(size); // an unreadable source (-1) is refused here
    RefuseTooManyChunks(request, ChunksNeeded(size, chunkBytes));

    std::vector<std::string> fileList;
    InputFile source(request.source);
    source.adviseSequential();
    if (!DirectoryExists(request.destFolder))
        ForceDirectories(request.destFolder); // a failure shows when the first chunk is created

    CopyStream stream;
    stream.setInput(&source);
    std::int64_t counter = 0;
    for (;;) {
        ++counter;
        const std::string path = SplitChunkName(rules, request.destFolder, request.source, counter, request.padded);
        host.setStatus({Status::Kind::CreatingFile, "", counter, 0, 0});
        if (floppy)
            host.setCancelled(!AskForDisk(host, counter));
        if (!host.cancelled()) {
            if (counter > MaxChunkCount) // the source grew beyond what was checked
                RefuseTooManyChunks(request, counter);
            OutputFile chunk(path);
            fileList.push_back(path);
            ReserveChunk(chunk, source, size - stream.inputPosition(), chunkBytes);
            stream.setOutput(&chunk);
            CopyChunk(host, stream, counter, chunkBytes);
            if (host.cancelled()) {
                stream.dropOutput(); // it is deleted below
            } else {
                stream.finishOutput();
            }
            chunk.close();
        }
        host.processEvents();
        if (host.cancelled() || stream.inputPosition() >= source.size())
            break;
    }

    RunResult result;
    result.chunks = counter;
    result.totalBytes = stream.inputPosition();
    if (host.cancelled()) {
        RemoveChunks(fileList);
        host.setStatus(Status::plain("Cancelled"));
        host.showMessage("Splitting process was cancelled.", "Error", MessageIcon::Error, MessageButtons::Ok);
        result.outcome = RunOutcome::Cancelled;
        return result;
    }
    if (request.createBatch) {
        host.setStatus(Status::plain("Creating batch file..."));
        host.repaintStatus();
        CreateBatchFile(request, fileList, rules);
    }
    host.setStatus(Status::plain("Done"));
    host.showMessage("Splitting process is completed.\rFile is splitted into " + std::to_string(counter) + " files.",
                     "Information", MessageIcon::Information, MessageButtons::Ok);
    return result;
}

} // namespace tolvar
