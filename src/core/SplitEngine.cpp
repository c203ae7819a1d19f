#include "SplitEngine.h"

#include "BatchScript.h"
#include "ChunkNames.h"
#include "CopyStream.h"
#include "EngineRun.h"
#include "Error.h"
#include "FileIO.h"

#include <algorithm>
#include <vector>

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

// A source that cannot be opened fails where the progress bar would refuse
// its size, with the bar's text in the window.
InputFile OpenSource(const std::string& path) {
    try {
        return InputFile(path);
    } catch (const Error& error) {
        throw error.withWindowText(ProgressRange::RefusedMaximumText);
    }
}

// Room for the whole chunk at once saves the file system allocating it
// piece by piece. A sparse source keeps its holes instead, which reserved
// room would fill.
void ReserveChunk(OutputFile& chunk, const InputFile& source, std::int64_t left, std::int64_t chunkBytes) {
    if (!source.isSparse())
        chunk.reserve(std::min(left, chunkBytes));
}

class SplitRun {
public:
    SplitRun(const SplitRequest& request, EngineHost& host, const PathRules& rules)
        : request_(request), host_(host), rules_(rules), chunkBytes_(request.chunkKB * 1024),
          floppy_(IsSplitFloppy(request.destFolder)), source_(OpenSource(request.source)),
          run_(host, source_.sizeAtOpen()) {}

    RunResult execute() {
        if (chunkBytes_ <= 0)
            throw Error("Invalid chunk size (\"" + std::to_string(request_.chunkKB) + "\").");
        const std::int64_t size = source_.sizeAtOpen();
        run_.startRange(size, 1);
        RefuseTooManyChunks(request_, ChunksNeeded(size, chunkBytes_));
        source_.adviseSequential();
        if (!DirectoryExists(request_.destFolder))
            ForceDirectories(request_.destFolder); // a failure shows when the first chunk is created

        stream_.setInput(&source_);
        std::int64_t counter = 0;
        do {
            ++counter;
            writeChunk(counter);
            host_.processEvents();
        } while (!run_.cancelled() && stream_.inputPosition() < source_.size());
        return run_.cancelled() ? cancel(counter) : complete(counter);
    }

private:
    bool askForDisk(std::int64_t chunk) {
        const auto answer =
            host_.showMessage("Insert disk #" + std::to_string(chunk) + " to floppy drive then press OK.",
                              "Information", MessageIcon::Information, MessageButtons::OkCancel);
        return answer == MessageAnswer::Ok;
    }

    void writeChunk(std::int64_t counter) {
        const std::string path = SplitChunkName(rules_, request_.destFolder, request_.source, counter, request_.padded);
        run_.setChunk(counter);
        run_.setStatus({Status::Kind::CreatingFile, "", counter, 0, 0});
        if (floppy_)
            run_.setPromptAnswer(askForDisk(counter));
        if (run_.cancelled())
            return;
        if (counter > MaxChunkCount) // the source grew beyond what was checked
            RefuseTooManyChunks(request_, counter);
        OutputFile chunk(path);
        fileList_.push_back(path);
        ReserveChunk(chunk, source_, source_.sizeAtOpen() - stream_.inputPosition(), chunkBytes_);
        stream_.setOutput(&chunk);
        run_.copyBlocks(stream_, Status::Kind::CreatingFileBlock, counter, SplitBlock, chunkBytes_);
        if (run_.cancelled())
            stream_.dropOutput(); // it is deleted with the others
        else
            stream_.finishOutput();
        chunk.close();
    }

    RunResult result(RunOutcome outcome, std::int64_t chunks) const {
        RunResult result;
        result.outcome = outcome;
        result.chunks = chunks;
        result.totalBytes = stream_.inputPosition();
        return result;
    }

    RunResult cancel(std::int64_t counter) {
        for (const auto& path : fileList_)
            DeleteFile(path); // a chunk that is out of reach is passed over
        fileList_.clear();
        run_.setStatus(Status::plain("Cancelled"));
        host_.showMessage("Splitting process was cancelled.", "Error", MessageIcon::Error, MessageButtons::Ok);
        return result(RunOutcome::Cancelled, counter);
    }

    RunResult complete(std::int64_t counter) {
        if (request_.createBatch) {
            run_.setStatus(Status::plain("Creating batch file..."));
            host_.repaintStatus();
            CreateBatchFile(request_, fileList_, rules_);
        }
        run_.setStatus(Status::plain("Done"));
        host_.showMessage("Splitting process is completed.\rFile is splitted into " + std::to_string(counter) +
                              " files.",
                          "Information", MessageIcon::Information, MessageButtons::Ok);
        return result(RunOutcome::Completed, counter);
    }

    const SplitRequest& request_;
    EngineHost& host_;
    const PathRules& rules_;
    const std::int64_t chunkBytes_;
    const bool floppy_;
    InputFile source_;
    EngineRun run_;
    CopyStream stream_;
    std::vector<std::string> fileList_; // every chunk created in this run, in order
};

} // namespace

RunResult SplitFile(const SplitRequest& request, EngineHost& host, const PathRules& rules) {
    return SplitRun(request, host, rules).execute();
}

} // namespace tolvar
