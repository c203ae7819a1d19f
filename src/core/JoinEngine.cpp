#include "JoinEngine.h"

#include "ChunkNames.h"
#include "ChunkSeriesWalk.h"
#include "CopyStream.h"
#include "EngineRun.h"
#include "Error.h"
#include "FileIO.h"
#include "JoinOutput.h"
#include "TextRules.h"

#include <limits>
#include <vector>

namespace tolvar {

namespace {

constexpr std::size_t JoinBlock = 2048;

// A chunk that cannot be opened fails where the progress bar would refuse its
// size, with the bar's text in the window.
InputFile OpenChunk(const std::string& path) {
    try {
        return InputFile(path);
    } catch (const Error& error) {
        throw error.withWindowText(ProgressRange::RefusedMaximumText);
    }
}

// The joined file is named after the first chunk up to its last dot, even one
// in a folder name: the file "y" in the folder "y.001.b" joins into
// "y.001.b/y.001", which is chunk 1 itself. Replacing that chunk, and then
// deleting the chunks, would destroy every copy of the data.
void RefuseOwnChunk(const std::string& chunkPath, const std::string& outputPath) {
    if (SameFile(chunkPath, outputPath))
        throw Error("The joined file \"" + outputPath + "\" would replace its own chunk \"" + chunkPath + "\".");
}

class JoinRun {
public:
    JoinRun(const JoinRequest& request, EngineHost& host, const PathRules& rules)
        : request_(request), host_(host), rules_(rules), series_(ChunkSeries::of(rules, request.firstChunk)),
          outputPath_(JoinOutputPath(rules, request.destFolder, request.firstChunk)), run_(host, -1) {}

    RunResult execute() {
        if (!DirectoryExists(request_.destFolder))
            ForceDirectories(request_.destFolder); // a failure shows when the output is created
        const bool outputExisted = FileExists(outputPath_);
        JoinOutput output(outputPath_);
        stream_.setOutput(&output.file());
        try {
            ChunkSeriesWalk walk(series_, rules_, IsJoinFloppy(request_.firstChunk));
            while (const auto chunkPath = walk.next(run_)) {
                ++count_;
                if (outputExisted)
                    RefuseOwnChunk(*chunkPath, outputPath_);
                copyChunk(*chunkPath, output);
                host_.processEvents();
                if (run_.cancelled())
                    break;
            }
        } catch (...) {
            if (count_ >= 2)
                output.keepPartial();
            throw; // otherwise the output is discarded on the way out
        }
        return outcome(output);
    }

private:
    // Copies one chunk onto the end of the output, block by block as the
    // progress window reports it.
    void copyChunk(const std::string& chunkPath, JoinOutput& output) {
        run_.setStatus({Status::Kind::JoiningFile, "", count_, 0, 0});
        InputFile chunk = OpenChunk(chunkPath);
        run_.startRange(chunk.sizeAtOpen(), count_);
        chunk.adviseSequential();
        output.reserveFor(chunk, run_.runBytes());
        stream_.setInput(&chunk);
        run_.copyBlocks(stream_, Status::Kind::JoiningFileBlock, count_, JoinBlock,
                        std::numeric_limits<std::int64_t>::max());
        if (!run_.cancelled())
            joined_.push_back(chunkPath);
        stream_.setInput(nullptr); // moves the chunk's last bytes to the output before it closes
    }

    RunResult outcome(JoinOutput& output) {
        if (run_.cancelled()) {
            report("Cancelled", "Joining process was cancelled.", MessageIcon::Error);
            return result(RunOutcome::Cancelled);
        }
        if (count_ == 0) {
            report("Aborted",
                   "Chunk file \"" + series_.nameOf(rules_, series_.firstNumber) +
                       "\" not found. Joining process is aborted.",
                   MessageIcon::Error);
            return result(RunOutcome::NotFound);
        }
        if (count_ == 1) {
            report("Aborted", "Only found 1 chunk file. Joining process is aborted.", MessageIcon::Error);
            return result(RunOutcome::Aborted);
        }
        commit(output);
        report("Done",
               "Joining files is IsCompletedd.\rFile \"" + rules_.fileName(outputPath_) + "\" is rejoined from " +
                   std::to_string(count_) + " files in size " + FormatKB(run_.runBytes(), host_.thousandsSeparator()) +
                   " KB.",
               MessageIcon::Information);
        return result(RunOutcome::Completed);
    }

    // Deleted chunks leave the joined file as the only copy of the data, so it
    // must be on disk first; otherwise the chunks still hold it all and the
    // page cache may write it back at its own pace.
    void commit(JoinOutput& output) {
        stream_.finishOutput();
        output.commit(request_.deleteChunks);
        if (request_.deleteChunks) {
            for (const auto& chunk : joined_)
                DeleteFile(chunk); // a chunk that cannot be deleted is skipped
            joined_.clear();
        }
    }

    void report(const char* status, const std::string& text, MessageIcon icon) {
        run_.setStatus(Status::plain(status));
        host_.showMessage(text, icon == MessageIcon::Error ? "Error" : "Information", icon, MessageButtons::Ok);
    }

    RunResult result(RunOutcome outcome) const {
        RunResult result;
        result.outcome = outcome;
        result.chunks = count_;
        result.totalBytes = run_.runBytes();
        result.outputPath = outputPath_;
        return result;
    }

    const JoinRequest& request_;
    EngineHost& host_;
    const PathRules& rules_;
    const ChunkSeries series_;
    const std::string outputPath_;
    EngineRun run_;
    CopyStream stream_;
    std::int64_t count_ = 0;          // chunks found so far, the one being copied included
    std::vector<std::string> joined_; // chunks copied without a cancel, in order
};

} // namespace

RunResult JoinFiles(const JoinRequest& request, EngineHost& host, const PathRules& rules) {
    return JoinRun(request, host, rules).execute();
}

} // namespace tolvar
