#include "engine/SplitEngine.h"

#include "Error.h"
#include "copy/CopyChecksums.h"
#include "copy/CopyStream.h"
#include "engine/EngineRun.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "files/RunLocks.h"
#include "formats/BatchScript.h"
#include "formats/ChecksumFile.h"
#include "rules/ChunkNames.h"
#include "rules/Limits.h"
#include "text/Messages.h"
#include "text/TextRules.h"
#include "formats/ShellScript.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace tolvar {

namespace {

constexpr std::size_t SplitBlock = 1024;

std::int64_t ChunksNeeded(std::int64_t size, std::int64_t chunkBytes) {
    return size <= 0 ? 1 : (size + chunkBytes - 1) / chunkBytes;
}

// The chunk numbers of a series are 16-bit: a 65,536th chunk would wrap to
// number 0 and then overwrite chunk 1, so such a split is refused up front.
// The numbers are grouped as the analysis dialog groups them.
void RefuseTooManyChunks(const SplitRequest& request, std::int64_t chunks, const std::string& separator) {
    if (chunks > MaxChunkCount)
        throw Error(messages::TooManyChunks(request.source, GroupDigits(chunks, separator),
                                            GroupDigits(MaxChunkCount, separator)));
}

std::int64_t ChunkBytesOf(const SplitRequest& request) {
    return request.chunkBytes > 0 ? request.chunkBytes : request.chunkKB * 1024;
}

// Room for the whole chunk at once saves the file system allocating it
// piece by piece. A sparse source keeps its holes instead, which reserved
// room would fill.
void ReserveChunk(OutputFile& chunk, const InputFile& source, std::int64_t left, std::int64_t chunkBytes) {
    if (!source.isSparse() && left > 0)
        chunk.reserve(std::min(left, chunkBytes));
}

// Every member is made from the constructor's arguments alone, whatever the
// order they are declared in: the source is opened by the caller.
class SplitRun {
public:
    SplitRun(const SplitRequest& request, EngineHost& host, const PathRules& rules, InputFile& source)
        : request_(request), host_(host), rules_(rules), chunkBytes_(ChunkBytesOf(request)),
          floppy_(IsSplitFloppy(request.destFolder)), source_(source), sourceIdentity_(IdentityOf(source)),
          run_(host, source.sizeAtOpen()),
          checksumPath_(rules.combinePath(request.destFolder, rules.fileName(request.source) + ChecksumExtension)) {}

    RunResult execute() {
        if (chunkBytes_ <= 0)
            throw Error(messages::InvalidChunkSize(std::to_string(request_.chunkKB)));
        // A stream's chunks are counted as they come; each has a range of its own.
        const std::int64_t size = source_.sizeAtOpen();
        run_.startRange(source_.isStream() ? chunkBytes_ : size, 1);
        const std::int64_t chunks = source_.isStream() ? 0 : ChunksNeeded(size, chunkBytes_);
        RefuseTooManyChunks(request_, chunks, host_.thousandsSeparator());
        if (request_.createBatch)
            CheckBatchScriptNames(request_, rules_);
        refuseWritingOverSource(chunks);
        if (!DirectoryExists(request_.destFolder))
            ForceDirectories(request_.destFolder); // a failure shows when the first chunk is created
        // One run per series: a join reading these chunks, or another split
        // writing them, holds the first one. A floppy disk has one user.
        const FileLock lock = floppy_ ? FileLock() : LockForWriting(chunkPath(1));
        lockCreatedFirstChunk_ = lock.createdFile();
        source_.adviseSequential();
        try {
            return copyAll();
        } catch (...) {
            removeWhatWasWritten();
            throw;
        }
    }

private:
    std::string chunkPath(std::int64_t number) const {
        return SplitChunkName(rules_, request_.destFolder, request_.source, number, request_.padded);
    }

    // Nothing the split writes may be the source itself, through a link or
    // another spelling of its folder: creating it would cut the source short.
    void refuseWritingOverSource(std::int64_t chunks) const {
        for (std::int64_t number = 1; number <= chunks; ++number)
            refuseIfSource(chunkPath(number));
        if (request_.createBatch)
            refuseIfSource(rules_.combinePath(request_.destFolder, rules_.fileName(request_.source) + ".bat"));
        if (request_.createScript)
            refuseIfSource(ShellScriptPath(request_, rules_));
        if (request_.createChecksum)
            refuseIfSource(checksumPath_);
    }

    // Standard input may be a file too (< FILE); a pipe or a terminal has no
    // identity that a file could share.
    static std::optional<FileIdentity> IdentityOf(const InputFile& source) {
        if (!source.isStream())
            return source.identity();
        try {
            return source.identity();
        } catch (const Error&) {
            return std::nullopt;
        }
    }

    void refuseIfSource(const std::string& path) const {
        if (sourceIdentity_ && tolvar::IdentityOf(path) == sourceIdentity_)
            throw Error(messages::WouldWriteOverSource(path, request_.source));
    }

    RunResult copyAll() {
        if (request_.createChecksum) {
            checksums_ = std::make_unique<CopyChecksums>(MakeSha256(), MakeSha256());
            stream_.setObserver(checksums_.get());
        }
        stream_.setInput(source_);
        std::int64_t counter = 0;
        bool full = false;
        try {
            do {
                ++counter;
                full = writeChunk(counter);
                host_.processEvents();
            } while (!run_.cancelled() && full && stream_.moreInput());
        } catch (const Error&) {
            // A cancel signal breaks off a wait for standard input with an
            // error: that is the cancel, not a failure.
            if (!source_.isStream() || !run_.cancelled())
                throw;
        }
        if (run_.cancelled())
            return cancel(counter);
        return complete(counter);
    }

    bool askForDisk(std::int64_t chunk) {
        const auto answer = host_.showMessage(messages::InsertDisk(chunk), messages::InformationCaption,
                                              MessageIcon::Information, MessageButtons::OkCancel);
        return answer == MessageAnswer::Ok;
    }

    // Writes chunk `counter`; true when it was filled to the chunk size.
    bool writeChunk(std::int64_t counter) {
        const std::string path = chunkPath(counter);
        if (source_.isStream())
            run_.startRange(chunkBytes_, counter);
        run_.setChunk(counter);
        run_.setStatus({Status::Kind::CreatingFile, "", counter, 0, 0});
        if (floppy_)
            run_.setPromptAnswer(askForDisk(counter));
        if (run_.cancelled())
            return false;
        if (counter > MaxChunkCount) // the source grew beyond what was checked
            RefuseTooManyChunks(request_, counter, host_.thousandsSeparator());
        refuseIfSource(path);
        OutputFile chunk(path);
        fileList_.push_back(path);
        ReserveChunk(chunk, source_, source_.sizeAtOpen() - stream_.inputPosition(), chunkBytes_);
        stream_.setOutput(&chunk);
        const std::int64_t copied =
            run_.copyBlocks(stream_, Status::Kind::CreatingFileBlock, counter, SplitBlock, chunkBytes_);
        if (run_.cancelled()) {
            stream_.dropOutput(); // it is deleted with the others
        } else {
            stream_.finishOutput();
            if (checksums_)
                checksums_->endChunk(); // hashed while the next chunk is copied
        }
        stream_.setOutput(nullptr);
        chunk.close();
        return copied == chunkBytes_;
    }

    RunResult result(RunOutcome outcome, std::int64_t chunks) const {
        RunResult result;
        result.outcome = outcome;
        result.chunks = chunks;
        result.totalBytes = stream_.inputPosition();
        return result;
    }

    // Every chunk this run created goes, so that no half series is left to
    // be joined as if it were whole; with them go an older checksum file and
    // shell script that this run was to replace. A chunk out of reach (a disk taken out)
    // is passed over.
    void removeWhatWasWritten() noexcept {
        if (lockCreatedFirstChunk_ && fileList_.empty())
            DeleteFile(chunkPath(1));
        for (const auto& path : fileList_)
            DeleteFile(path);
        fileList_.clear();
        if (request_.createChecksum)
            DeleteFile(checksumPath_);
        if (request_.createScript)
            DeleteFile(ShellScriptPath(request_, rules_));
    }

    RunResult cancel(std::int64_t counter) {
        removeWhatWasWritten();
        run_.setStatus(Status::plain(messages::CancelledStatus));
        host_.showMessage(messages::SplitCancelled, messages::ErrorCaption, MessageIcon::Error, MessageButtons::Ok);
        return result(RunOutcome::Cancelled, counter);
    }

    RunResult complete(std::int64_t counter) {
        if (request_.createBatch) {
            run_.setStatus(Status::plain(messages::CreatingBatchStatus));
            host_.repaintStatus();
            CreateBatchFile(request_, fileList_, rules_);
        }
        if (checksums_)
            writeChecksumFile();
        if (request_.createScript)
            CreateShellScript(request_, fileList_, checksums_ ? rules_.fileName(checksumPath_) : std::string(), rules_);
        removeStaleChunks(counter);
        run_.setStatus(Status::plain(messages::DoneStatus));
        host_.showMessage(messages::SplitCompleted(counter), messages::InformationCaption, MessageIcon::Information,
                          MessageButtons::Ok);
        return result(RunOutcome::Completed, counter);
    }

    // A completed split has ended every chunk it created: the sums are those
    // of fileList_, in order.
    void writeChecksumFile() {
        const std::vector<std::string> sums = checksums_->chunkSums(ResultsToTake::AllAskedFor);
        std::string text;
        for (std::size_t i = 0; i < sums.size(); ++i)
            text += FormatChecksumLine({sums[i], rules_.fileName(fileList_[i])});
        text += FormatChecksumLine({checksums_->finishWhole(), rules_.fileName(request_.source)});
        WriteWholeFile(checksumPath_, text, {.durable = false});
    }

    // Chunks numbered on from the last one, in this run's style, belong to an
    // older and longer split of the same name, whose first chunks were just
    // overwritten; a join would take them in. They go, up to the first number
    // that has none.
    void removeStaleChunks(std::int64_t last) const {
        for (std::int64_t number = last + 1;; ++number) {
            const std::string path = chunkPath(number);
            if (!FileExists(path) || !DeleteFile(path))
                return;
        }
    }

    const SplitRequest& request_;
    EngineHost& host_;
    const PathRules& rules_;
    const std::int64_t chunkBytes_;
    const bool floppy_;
    InputFile& source_;
    const std::optional<FileIdentity> sourceIdentity_;
    EngineRun run_;
    CopyStream stream_;
    std::unique_ptr<CopyChecksums> checksums_;
    const std::string checksumPath_;
    std::vector<std::string> fileList_; // every chunk created in this run, in order
    bool lockCreatedFirstChunk_ = false;
};

} // namespace

RunResult SplitFile(const SplitRequest& request, EngineHost& host, const PathRules& rules) {
    InputFile source = request.standardInput ? InputFile::standardInput() : OpenRunInput(request.source);
    return SplitRun(request, host, rules, source).execute();
}

} // namespace tolvar
