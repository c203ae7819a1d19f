#include "engine/SplitEngine.h"

#include "Error.h"
#include "copy/CopyChecksums.h"
#include "copy/CopyStream.h"
#include "engine/ChunkSeriesWalk.h"
#include "engine/EngineRun.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "files/RunLocks.h"
#include "files/StagedFile.h"
#include "formats/BatchScript.h"
#include "formats/ChecksumFile.h"
#include "formats/ShellScript.h"
#include "recovery/RecoveryFiles.h"
#include "recovery/RecoveryPlan.h"
#include "recovery/RecoveryWriter.h"
#include "rules/ChunkNames.h"
#include "rules/Limits.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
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

// Names the split replaces and deletes are checked before anything is
// written: a file there that cannot be replaced would otherwise fail the run
// at its end.
void RefuseUnreplaceable(const std::string& path) {
    if (DirectoryExists(path))
        throw Error(messages::FolderWhereSplitWrites(path));
    if (FileExists(path) && !CanWriteFile(path))
        throw Error(messages::WriteProtectedForSplit(path));
}

// NAME.sha256 lists chunks of the series that starts at `firstChunk`. One that
// lists only the whole file, or cannot be read as a checksum file, is the
// user's own.
bool ListsChunksOf(const std::string& firstChunk, const std::string& joinedName, const PathRules& rules) {
    try {
        const auto checks = ReadSeriesChecksums(ChunkSeries::of(rules, firstChunk), joinedName, rules);
        return checks && !checks->chunks.empty();
    } catch (const Error&) {
        return false;
    }
}

[[noreturn]] void ThrowShrunk(const std::string& source) {
    throw Error(messages::SourceBecameShorter(source));
}

// Every member is made from the constructor's arguments alone, whatever the
// order they are declared in: the source is opened by the caller.
class SplitRun {
public:
    SplitRun(const SplitRequest& request, EngineHost& host, const PathRules& rules, InputFile& source)
        : request_(request), host_(host), rules_(rules), chunkBytes_(ChunkBytesOf(request)),
          floppy_(IsSplitFloppy(request.destFolder)), source_(source), sourceIdentity_(IdentityOf(source)),
          sourceSize_(source.sizeAtOpen()), sizeIsNominal_(source.sizeIsNominal() || source.isStream()),
          run_(host, source.sizeAtOpen()),
          checksumPath_(rules.combinePath(request.destFolder, rules.fileName(request.source) + ChecksumExtension)),
          batchPath_(BatchScriptPath(request, rules)) {}

    RunResult execute() {
        if (chunkBytes_ <= 0)
            throw Error(messages::InvalidChunkSize(std::to_string(request_.chunkKB)));
        // A stream's chunks are counted as they come; each has a range of its own.
        run_.startRange(source_.isStream() ? chunkBytes_ : sourceSize_, 1);
        const std::int64_t chunks = source_.isStream() ? 0 : ChunksNeeded(sourceSize_, chunkBytes_);
        RefuseTooManyChunks(request_, chunks, host_.thousandsSeparator());
        // A stream's recovery set is planned once its size is known, at its end.
        if (request_.recovery > 0 && !source_.isStream())
            recoveryPlan_ = recovery::PlanRecovery(request_.source, sourceSize_, chunkBytes_, request_.recovery,
                                                   host_.thousandsSeparator());
        if (request_.createBatch)
            CheckBatchScriptNames(request_, rules_);
        refuseWritingOverSource(chunks);
        if (!DirectoryExists(request_.destFolder))
            ForceDirectories(request_.destFolder); // a failure shows when the first chunk is created
        if (!floppy_)
            prepareSeries(chunks);
        source_.adviseSequential();
        try {
            return copyAll();
        } catch (const Error& error) {
            removeWhatWasWritten();
            // A read past the source's end, whichever way the bytes travel.
            if (error.kind() == FileErrorKind::ReadBeyondEnd && error.path() == request_.source)
                ThrowShrunk(request_.source);
            throw;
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
        for (std::int64_t number = 1; number <= chunks; ++number) {
            refuseIfSource(chunkPath(number));
            if (!floppy_)
                refuseIfSource(StagedFile::stagingNameOf(chunkPath(number)));
        }
        if (request_.createBatch)
            refuseIfSource(batchPath_);
        if (request_.createScript)
            refuseIfSource(ShellScriptPath(request_, rules_));
        if (request_.createChecksum)
            refuseIfSource(checksumPath_);
        if (recoveryPlan_) {
            refuseIfSource(recovery::IndexPath(recoveryBase()));
            for (const auto& path : recovery::VolumePaths(recoveryBase(), *recoveryPlan_))
                refuseIfSource(path);
        }
    }

    // NAME of NAME.par2: the split file's name in the destination folder.
    std::string recoveryBase() const {
        return rules_.combinePath(request_.destFolder, rules_.fileName(request_.source));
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

    // One run per series: a join reading the older series, or another split
    // writing this one, holds its first chunk or the first chunk's staging
    // name. Holding both, this run removes what a killed run left, and makes
    // sure that every name it will replace or remove can be.
    void prepareSeries(std::int64_t chunks) {
        firstChunkLock_ = LockForReading(chunkPath(1));
        stagingLock_ = LockForWriting(StagedFile::stagingNameOf(chunkPath(1)));
        try {
            for (std::int64_t number = 2; DeleteFile(StagedFile::stagingNameOf(chunkPath(number))); ++number) {
            }
            staleChecksum_ = !request_.createChecksum && FileExists(checksumPath_) &&
                             ListsChunksOf(chunkPath(1), rules_.fileName(request_.source), rules_);
            staleBatch_ = !request_.createBatch && IsGeneratedBatchScript(batchPath_, request_.appTitle);
            for (std::int64_t number = 1; number <= chunks; ++number)
                RefuseUnreplaceable(chunkPath(number));
            for (const std::int64_t number : staleChunkNumbers(chunks))
                RefuseUnreplaceable(chunkPath(number));
            if (request_.createBatch || staleBatch_)
                RefuseUnreplaceable(batchPath_);
            if (request_.createChecksum || staleChecksum_)
                RefuseUnreplaceable(checksumPath_);
            if (request_.createScript)
                RefuseUnreplaceable(ShellScriptPath(request_, rules_));
        } catch (...) {
            removeWhatWasWritten();
            throw;
        }
    }

    RunResult copyAll() {
        if (request_.createChecksum) {
            checksums_ = std::make_unique<CopyChecksums>(MakeSha256(), MakeSha256());
            stream_.setObserver(checksums_.get());
        }
        stream_.setInput(source_);
        std::int64_t counter = 0;
        bool more = false;
        try {
            do {
                ++counter;
                more = writeChunk(counter);
                host_.processEvents();
            } while (!run_.cancelled() && more);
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

    // A file on a disk is split up to the size it had when the split began:
    // bytes appended since are not split, and a file that ends before is an
    // error. A file of the kernel's is split up to its end.
    std::int64_t inputEnd() const { return sizeIsNominal_ ? std::numeric_limits<std::int64_t>::max() : sourceSize_; }

    // The file chunk `counter` is written to: on a floppy disk its own name,
    // as each disk is finished on its own; elsewhere its staging name.
    OutputFile& createChunk(const std::string& path) {
        fileList_.push_back(path);
        if (floppy_) {
            floppyChunk_ = OutputFile(path);
            return floppyChunk_;
        }
        staged_.push_back(std::make_unique<StagedFile>(path));
        return staged_.back()->file();
    }

    void finishChunk() {
        if (floppy_)
            floppyChunk_.close();
        else
            staged_.back()->finishWriting();
    }

    // Writes chunk `counter`; true when the source goes on after it.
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
        OutputFile& chunk = createChunk(path);
        const std::int64_t due = source_.isStream() ? 0 : std::min(chunkBytes_, sourceSize_ - stream_.inputPosition());
        ReserveChunk(chunk, source_, due, chunkBytes_);
        stream_.setOutput(&chunk);
        const std::int64_t copied = copyBlocks(counter);
        if (run_.cancelled()) {
            stream_.dropOutput(); // it is deleted with the others
        } else {
            stream_.finishOutput();
            if (checksums_)
                checksums_->endChunk(); // hashed while the next chunk is copied
        }
        stream_.setOutput(nullptr);
        finishChunk();
        if (run_.cancelled())
            return false;
        if (!sizeIsNominal_) {
            if (copied < due)
                ThrowShrunk(request_.source);
            return stream_.inputPosition() < sourceSize_;
        }
        return copied == chunkBytes_ && stream_.moreInput();
    }

    std::int64_t copyBlocks(std::int64_t counter) {
        return run_.copyBlocks(stream_, Status::Kind::CreatingFileBlock, counter, SplitBlock, chunkBytes_, inputEnd());
    }

    RunResult result(RunOutcome outcome, std::int64_t chunks) const {
        RunResult result;
        result.outcome = outcome;
        result.chunks = chunks;
        result.totalBytes = stream_.inputPosition();
        return result;
    }

    // Every file this run made goes, so that no half series is left to be
    // joined as if it were whole; an older series of the name is as it was,
    // unless the run failed while it was putting the new one in place. A
    // chunk out of reach (a disk taken out) is passed over.
    void removeWhatWasWritten() noexcept {
        extras_.clear();
        for (auto& staged : staged_)
            if (staged->placed())
                DeleteFile(staged->target()); // put in place before the failure
        staged_.clear();
        if (stagingLock_.holds())
            DeleteFile(StagedFile::stagingNameOf(chunkPath(1)));
        if (floppy_) {
            floppyChunk_ = OutputFile();
            for (const auto& path : fileList_)
                DeleteFile(path);
        }
        fileList_.clear();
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
            stageExtra(batchPath_, BatchScriptText(request_, fileList_, rules_));
        }
        if (checksums_)
            stageExtra(checksumPath_, checksumText());
        if (request_.createScript)
            stageExtra(ShellScriptPath(request_, rules_),
                       ShellScriptText(request_, fileList_, checksums_ ? rules_.fileName(checksumPath_) : std::string(),
                                       rules_));
        if (request_.recovery > 0 && !stageRecoveryFiles())
            return cancel(counter);
        if (floppy_) {
            for (auto& extra : extras_)
                extra->putInPlace(false);
            removeStaleChunks(counter);
        } else {
            putSeriesInPlace(counter);
        }
        run_.setStatus(Status::plain(messages::DoneStatus));
        std::string text = messages::SplitCompleted(counter);
        if (recoveryPlan_)
            text += messages::RecoveryFilesLine(rules_.fileName(recovery::IndexPath(recoveryBase())),
                                                recoveryPlan_->recoverySlices);
        host_.showMessage(text, messages::InformationCaption, MessageIcon::Information, MessageButtons::Ok);
        return result(RunOutcome::Completed, counter);
    }

    // The recovery data is computed from the chunks as written, in a second
    // pass striped over them so that memory stays bounded, and staged with
    // the batch script and checksum file. False when the run was cancelled
    // meanwhile.
    bool stageRecoveryFiles() {
        run_.setStatus(Status::plain(messages::CreatingRecoveryStatus));
        host_.repaintStatus();
        // Planned again from what was written, should the source have grown.
        recoveryPlan_ = recovery::PlanRecovery(request_.source, stream_.inputPosition(), chunkBytes_, request_.recovery,
                                               host_.thousandsSeparator());
        std::vector<recovery::ChunkToCover> chunks;
        for (std::size_t i = 0; i < fileList_.size(); ++i) {
            recovery::OpenInput open = recovery::OpenByName(fileList_[i]);
            if (!floppy_)
                open = [staged = staged_[i].get()] { return staged->openToRead(); };
            chunks.push_back({std::move(open), rules_.fileName(fileList_[i])});
        }
        auto files = recovery::StageRecoveryFiles(
            chunks, recoveryBase(), *recoveryPlan_, [this](std::uint64_t done, std::uint64_t total) {
                host_.setProgress({static_cast<std::int64_t>(done), static_cast<std::int64_t>(total),
                                   stream_.inputPosition(), -1, 0});
                host_.processEvents();
                return !run_.cancelled();
            });
        if (files.empty())
            return false;
        for (auto& file : files) {
            recoveryFiles_.push_back(file->destination());
            extras_.push_back(std::move(file));
        }
        return true;
    }

    // PAR2 files of this NAME that this run did not write describe an older
    // series: a join would take the new chunks for damaged ones.
    void removeStaleRecoveryFiles() const {
        for (const auto& path : recovery::FindRecoveryFiles(recoveryBase()))
            if (std::find(recoveryFiles_.begin(), recoveryFiles_.end(), path) == recoveryFiles_.end())
                removeOwned(path);
    }

    // A file written beside the chunks (the batch script, the checksum file):
    // complete but unseen until the series is put in place.
    void stageExtra(const std::string& path, const std::string& content) {
        auto file = std::make_unique<ReplacementFile>(path);
        file->file().write(content.data(), content.size());
        file->finishWriting(false);
        extras_.push_back(std::move(file));
    }

    // A completed split has ended every chunk it created: the sums are those
    // of fileList_, in order.
    std::string checksumText() {
        const std::vector<std::string> sums = checksums_->chunkSums(ResultsToTake::AllAskedFor);
        std::string text;
        for (std::size_t i = 0; i < sums.size(); ++i)
            text += FormatChecksumLine({sums[i], rules_.fileName(fileList_[i])});
        text += FormatChecksumLine({checksums_->finishWhole(), rules_.fileName(request_.source)});
        return text;
    }

    // The new series takes the place of an older one of the same name. The
    // older first chunk goes first and the new one comes last, so that at no
    // moment does a first chunk stand before chunks of another series: a run
    // stopped in between leaves a series without a first chunk, which no join
    // takes. The files written beside the chunks come before them.
    void putSeriesInPlace(std::int64_t last) {
        firstChunkLock_ = FileLock(); // Windows deletes no file that is held open, even by us
        removeOwned(chunkPath(1));
        if (staleChecksum_)
            removeOwned(checksumPath_);
        if (staleBatch_)
            removeOwned(batchPath_);
        removeStaleRecoveryFiles();
        for (auto& extra : extras_)
            extra->putInPlace(false);
        for (std::size_t i = staged_.size(); i-- > 1;)
            staged_[i]->putInPlace();
        removeStaleChunks(last);
        staged_.front()->putInPlace();
    }

    // A file of the older series that must go before the new one is named.
    void removeOwned(const std::string& path) const {
        if (FileExists(path) && !DeleteFile(path))
            throw Error(messages::OlderFileNotRemoved(path));
    }

    // Chunks numbered above the last one, in this run's style, belong to an
    // older and longer split of the same name; a join would take them in, or
    // refuse the series for the gap before them.
    std::vector<std::int64_t> staleChunkNumbers(std::int64_t last) const {
        return ChunkNumbersAbove(ChunkSeries::of(rules_, chunkPath(1)), rules_, last);
    }

    void removeStaleChunks(std::int64_t last) const {
        for (const std::int64_t number : staleChunkNumbers(last))
            if (floppy_)
                DeleteFile(chunkPath(number)); // on another disk, perhaps
            else
                removeOwned(chunkPath(number));
    }

    const SplitRequest& request_;
    EngineHost& host_;
    const PathRules& rules_;
    const std::int64_t chunkBytes_;
    const bool floppy_;
    InputFile& source_;
    const std::optional<FileIdentity> sourceIdentity_;
    const std::int64_t sourceSize_;
    const bool sizeIsNominal_; // read to the end, whatever the size said: a kernel's file or a stream
    EngineRun run_;
    CopyStream stream_;
    std::unique_ptr<CopyChecksums> checksums_;
    const std::string checksumPath_;
    const std::string batchPath_;
    std::vector<std::string> fileList_; // every chunk created in this run, in order, by its name
    std::vector<std::unique_ptr<StagedFile>> staged_;
    std::vector<std::unique_ptr<ReplacementFile>> extras_;
    OutputFile floppyChunk_;
    FileLock firstChunkLock_;
    FileLock stagingLock_;
    bool staleChecksum_ = false;
    bool staleBatch_ = false;
    std::optional<recovery::RecoveryPlan> recoveryPlan_;
    std::vector<std::string> recoveryFiles_; // the PAR2 files staged
};

} // namespace

RunResult SplitFile(const SplitRequest& request, EngineHost& host, const PathRules& rules) {
    InputFile source = request.standardInput ? InputFile::standardInput() : OpenRunInput(request.source);
    return SplitRun(request, host, rules, source).execute();
}

} // namespace tolvar
