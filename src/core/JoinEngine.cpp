#include "ChunkNames.h"
#include "CopyStream.h"
#include "Engines.h"
#include "Error.h"
#include "FileIO.h"
#include "TextRules.h"

#include <algorithm>
#include <random>

namespace tolvar {

namespace {

constexpr std::size_t JoinBlock = 2048;

// The joined data goes into a hidden file beside the output and replaces the
// output path only when the join has succeeded, so a file already at that
// path (often the very file the chunks came from) is never truncated by a run
// that then fails, aborts or is cancelled. Its extension ".tmp" keeps it out
// of every chunk series.
class TemporaryOutput {
public:
    TemporaryOutput(const PathRules& rules, const std::string& outputPath) {
        const std::string folder = rules.folderPart(outputPath);
        const std::string name = rules.fileName(outputPath);
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0;; ++attempt) {
            path_ = folder + "." + name + ".tolvar-" + std::to_string(random() % 1000000) + ".tmp";
            try {
                file_ = OutputFile(path_, OutputFile::Mode::CreateNew);
                return;
            } catch (const Error&) {
                if (attempt >= 50 || !FileExists(path_))
                    throw;
            }
        }
    }
    ~TemporaryOutput() { discard(); }
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    OutputFile& file() { return file_; }

    // Moves the data onto `target`; with `durable`, only once it is on disk.
    void commit(const std::string& target, bool durable) {
        if (durable)
            file_.sync();
        file_.close();
        ReplaceFile(path_, target, durable);
        committed_ = true;
    }
    void discard() {
        if (committed_)
            return;
        try {
            file_.close();
        } catch (const Error&) {
        }
        DeleteFile(path_);
        committed_ = true;
    }

private:
    std::string path_;
    OutputFile file_;
    bool committed_ = false;
};

bool AskForNextDisk(EngineHost& host, const PathRules& rules, const std::string& chunkPath) {
    const std::string drive(1, UpperAscii(chunkPath.empty() ? ' ' : chunkPath.front()));
    const auto answer = host.showMessage("Insert next floppy disk containing \"" + rules.fileName(chunkPath) +
                                             "\" into drive " + drive + ".",
                                         "Next File", MessageIcon::Information, MessageButtons::OkCancel);
    return answer == MessageAnswer::Ok;
}

struct JoinState {
    std::int64_t count = 0;
    std::int64_t total = 0; // also the output's write position
    std::int64_t reservedEnd = 0;
    std::vector<std::string> fileList;
};

// The output's room is reserved ahead in steps of at least this much, so a
// long series of small chunks costs a few reservations rather than one each;
// what is not filled is given back when the output is closed.
constexpr std::int64_t ReserveStep = 64 * 1024 * 1024;

// A sparse chunk keeps its holes instead, which reserved room would fill.
void ReserveFor(OutputFile& output, const InputFile& chunk, JoinState& state) {
    const std::int64_t size = chunk.sizeAtOpen();
    if (chunk.isSparse() || state.total + size <= state.reservedEnd)
        return;
    const std::int64_t step = std::max(size, ReserveStep);
    if (output.reserve(step))
        state.reservedEnd = state.total + step;
    else if (output.reserve(size)) // too little room for a whole step
        state.reservedEnd = state.total + size;
}

// Opens a chunk and gives its size to the bar as its maximum. The one open
// serves as the size probe too, which saves a chunk's worth of system calls;
// a chunk that cannot be opened shows as the probe's -1 would, refused by the
// bar.
InputFile OpenChunk(EngineHost& host, const std::string& chunkPath) {
    InputFile chunk;
    try {
        chunk = InputFile(chunkPath);
    } catch (const Error&) {
        host.setProgressMaximum(-1);
        throw;
    }
    host.setProgressMaximum(chunk.sizeAtOpen());
    return chunk;
}

// Copies one chunk onto the end of the output, block by block as reported.
void CopyChunk(EngineHost& host, CopyStream& stream, OutputFile& output, const std::string& chunkPath,
               JoinState& state) {
    host.setStatus({Status::Kind::JoiningFile, "", state.count, 0, 0});
    host.setProgressPosition(0);
    InputFile chunk = OpenChunk(host, chunkPath);
    chunk.adviseSequential();
    ReserveFor(output, chunk, state);
    stream.setInput(&chunk);
    for (;;) {
        const std::int64_t position = host.progressPosition();
        host.setStatus({Status::Kind::JoiningFileBlock, "", state.count, position, host.progressMaximum()});
        host.setProgressPosition(position + static_cast<std::int64_t>(JoinBlock));
        const std::size_t n = stream.transfer(JoinBlock);
        state.total += static_cast<std::int64_t>(n);
        host.processEvents();
        if (n == 0 || host.cancelled())
            break;
    }
    if (!host.cancelled())
        state.fileList.push_back(chunkPath);
    stream.setInput(nullptr); // moves the chunk's last bytes to the output before it closes
}

RunResult Finish(RunOutcome outcome, const JoinState& state, const std::string& outputPath) {
    RunResult result;
    result.outcome = outcome;
    result.chunks = state.count;
    result.totalBytes = state.total;
    result.outputPath = outputPath;
    return result;
}

// After an error in the second or a later chunk the partial output is kept,
// but only where no file of the user's was at the output path before. It
// holds what was written up to the error: bytes still pending are not written
// now, since after a failed write (a full disk) writing them again would fail
// again or, after a partial write, repeat bytes.
void KeepPartialOutput(TemporaryOutput& temp, const std::string& outputPath) {
    try {
        temp.commit(outputPath, false);
    } catch (const Error&) {
        temp.discard();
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

} // namespace

RunResult JoinFiles(const JoinRequest& request, EngineHost& host, const PathRules& rules) {
    const ChunkSeries series = ChunkSeries::of(rules, request.firstChunk);
    const std::string outputPath = JoinOutputPath(rules, request.destFolder, request.firstChunk);
    const bool floppy = IsJoinFloppy(request.firstChunk);
    if (!DirectoryExists(request.destFolder))
        ForceDirectories(request.destFolder); // a failure shows when the output is created
    const bool outputExisted = FileExists(outputPath);

    JoinState state;
    TemporaryOutput temp(rules, outputPath);
    CopyStream stream;
    stream.setOutput(&temp.file());
    std::int64_t number = series.firstNumber - 1;
    try {
        for (;;) {
            ++number;
            ++state.count;
            const std::string chunkPath = series.nameOf(rules, number);
            if (floppy)
                host.setCancelled(!AskForNextDisk(host, rules, chunkPath));
            if (host.cancelled() || !FileExists(chunkPath)) {
                --state.count;
                break;
            }
            if (outputExisted)
                RefuseOwnChunk(chunkPath, outputPath);
            CopyChunk(host, stream, temp.file(), chunkPath, state);
            host.processEvents();
            if (host.cancelled())
                break;
        }
    } catch (...) {
        if (state.count >= 2 && !outputExisted)
            KeepPartialOutput(temp, outputPath);
        throw; // the temporary file is removed on the way out otherwise
    }

    if (host.cancelled()) {
        host.setStatus(Status::plain("Cancelled"));
        host.showMessage("Joining process was cancelled.", "Error", MessageIcon::Error, MessageButtons::Ok);
        return Finish(RunOutcome::Cancelled, state, outputPath);
    }
    if (state.count == 0) {
        host.setStatus(Status::plain("Aborted"));
        host.showMessage("Chunk file \"" + series.nameOf(rules, series.firstNumber) +
                             "\" not found. Joining process is aborted.",
                         "Error", MessageIcon::Error, MessageButtons::Ok);
        return Finish(RunOutcome::NotFound, state, outputPath);
    }
    if (state.count == 1) {
        host.setStatus(Status::plain("Aborted"));
        host.showMessage("Only found 1 chunk file. Joining process is aborted.", "Error", MessageIcon::Error,
                         MessageButtons::Ok);
        return Finish(RunOutcome::Aborted, state, outputPath);
    }

    stream.finishOutput();
    // Deleted chunks leave the joined file as the only copy of the data, so it
    // must be on disk first; otherwise the chunks still hold it all and the
    // page cache may write it back at its own pace.
    temp.commit(outputPath, request.deleteChunks);
    if (request.deleteChunks) {
        for (const auto& chunk : state.fileList)
            DeleteFile(chunk); // a chunk that cannot be deleted is skipped
        state.fileList.clear();
    }
    host.setStatus(Status::plain("Done"));
    host.showMessage("Joining files is IsCompletedd.\rFile \"" + rules.fileName(outputPath) + "\" is rejoined from " +
                         std::to_string(state.count) + " files in size " +
                         FormatKB(state.total, host.thousandsSeparator()) + " KB.",
                     "Information", MessageIcon::Information, MessageButtons::Ok);
    return Finish(RunOutcome::Completed, state, outputPath);
}

} // namespace tolvar
