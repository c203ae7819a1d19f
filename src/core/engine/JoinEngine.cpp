#include "engine/JoinEngine.h"
#include "engine/SeriesRepair.h"

#include "Error.h"
#include "copy/CopyChecksums.h"
#include "copy/CopyStream.h"
#include "engine/ChunkSeriesWalk.h"
#include "engine/EngineRun.h"
#include "engine/JoinOutput.h"
#include "files/FileIO.h"
#include "files/ReplacementFile.h"
#include "files/RunLocks.h"
#include "files/StagedFile.h"
#include "formats/ChecksumFile.h"
#include "rules/ChunkNames.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tolvar {

namespace {

constexpr std::size_t JoinBlock = 2048;

// The joined file is named after the first chunk up to its last dot, even one
// in a folder name: the file "y" in the folder "y.001.b" joins into
// "y.001.b/y.001", which is chunk 1 itself. Replacing that chunk, and then
// deleting the chunks, would destroy every copy of the data. A link between
// the two, of either kind, is the same danger.
void RefuseOwnChunk(const std::string& chunkPath, const std::string& outputPath) {
    if (SameFile(chunkPath, outputPath))
        throw Error(messages::WouldReplaceOwnChunk(outputPath, chunkPath));
}

// The series as a join finds it when it begins. On a floppy disk only the
// chunk in the drive can be seen, so nothing is looked for up front.
struct SeriesAtStart {
    ChunkSeries series;
    bool floppy = false;
    std::vector<FoundChunk> found;

    static SeriesAtStart find(const JoinRequest& request, const PathRules& rules) {
        SeriesAtStart start{ChunkSeries::of(rules, request.firstChunk), IsJoinFloppy(request.firstChunk), {}};
        if (!start.floppy)
            start.found = FindSeries(start.series, rules);
        return start;
    }
    std::int64_t bytes() const { return floppy ? -1 : SeriesBytes(found); }
};

// Every member is made from the constructor's arguments alone, whatever the
// order they are declared in.
class JoinRun {
public:
    JoinRun(const JoinRequest& request, EngineHost& host, const PathRules& rules, const SeriesAtStart& start,
            SeriesRepair repair)
        : request_(request), host_(host), rules_(rules), repair_(std::move(repair)), series_(start.series),
          outputPath_(request.outputPath.empty() ? JoinOutputPath(rules, request.destFolder, request.firstChunk)
                                                 : request.outputPath),
          joinedName_(rules.fileName(JoinOutputPath(rules, request.destFolder, request.firstChunk))),
          floppy_(start.floppy), walk_(start.series, rules, start.floppy), found_(start.found),
          run_(host, start.bytes()),
          stream_(CopyStream::DefaultSpan,
                  request.toStandardOutput ? CopyStream::Method::ReadWrite : CopyStream::Method::Auto) {
        if (request.toStandardOutput && request.deleteChunks)
            throw Error(messages::NoDeleteAfterStandardOutput);
    }

    RunResult execute() {
        try {
            readChecksums();
            refuseIncompleteSeries();
        } catch (const Error&) {
            markBroken();
            throw;
        }
        if (request_.toStandardOutput)
            return joinToStandardOutput();
        const bool outputExisted = FileExists(outputPath_);
        if (outputExisted)
            for (const FoundChunk& chunk : found_) // before the locks, which would take it for another run's
                RefuseOwnChunk(chunk.path, outputPath_);
        // One run per series and per output.
        seriesLock_ = lockSeries();
        if (!floppy_)
            removeStagedLeftovers();
        if (!DirectoryExists(request_.destFolder))
            ForceDirectories(request_.destFolder); // a failure shows when the output is created
        if (!floppy_)
            outputLock_ = LockForReading(outputPath_);
        RemoveLeftoverTemporaries(rules_.folderPart(outputPath_));
        JoinOutput output(outputPath_);
        stream_.setOutput(&output.file());
        if (checksums_)
            stream_.setObserver(checksums_.get());
        try {
            while (const auto chunkPath = nextChunk()) {
                ++count_;
                if (outputExisted)
                    RefuseOwnChunk(*chunkPath, outputPath_);
                copyChunk(*chunkPath, &output);
                host_.processEvents();
                if (run_.cancelled())
                    break;
            }
            return outcome(&output);
        } catch (...) {
            if (count_ >= 2 && !seriesBroken_)
                output.keepPartial();
            throw; // otherwise the output is discarded on the way out
        }
    }

private:
    // One run per series: another join of these chunks, or a split writing
    // them, holds the first chunk. A floppy series is one disk at a time.
    FileLock lockSeries() const {
        return floppy_ ? FileLock() : LockForReading(series_.nameOf(rules_, series_.firstNumber));
    }

    // The chunks go to standard output as they are read: no file to put in
    // place, nothing to lock but the series.
    RunResult joinToStandardOutput() {
        if (!floppy_ && found_.size() < 2) {
            count_ = static_cast<std::int64_t>(found_.size());
            return outcome(nullptr);
        }
        const FileLock seriesLock = lockSeries();
        OutputFile output = OutputFile::standardOutput();
        stream_.setOutput(&output);
        if (checksums_)
            stream_.setObserver(checksums_.get());
        while (const auto chunkPath = nextChunk()) {
            ++count_;
            copyChunk(*chunkPath, nullptr);
            host_.processEvents();
            if (run_.cancelled())
                break;
        }
        return outcome(nullptr);
    }

    // The chunks known up front: those the checksum file lists, or those
    // there now; and the checksums to compute while copying.
    void readChecksums() {
        if (request_.verify)
            checks_ = ReadSeriesChecksums(series_, joinedName_, rules_);
        if (checks_ && !checks_->chunks.empty())
            walk_.expect(checks_->chunks, ChunkSeriesWalk::Known::Listed, checks_->path);
        else
            walk_.expect(paths(found_), ChunkSeriesWalk::Known::Found);
        if (request_.verify && !checks_)
            crc_ = ReadCrcRecord(series_, joinedName_, rules_);
        // Listed chunks that all match prove the joined file, which is just
        // them end to end: each byte is hashed once. The whole-file line is
        // hashed only where it is all the checksum file has.
        if (checks_)
            checksums_ =
                std::make_unique<CopyChecksums>(checks_->chunks.empty() ? nullptr : MakeSha256(),
                                                checks_->whole && checks_->chunks.empty() ? MakeSha256() : nullptr);
        else if (crc_)
            checksums_ = std::make_unique<CopyChecksums>(nullptr, MakeCrc32());
    }

    // A series that lost a chunk, or has more chunks than its checksum file
    // knows of, is not joined as if it were whole.
    void refuseIncompleteSeries() const {
        if (floppy_ || found_.empty())
            return;
        if (checks_ && !checks_->chunks.empty()) {
            const std::string next =
                series_.nameOf(rules_, series_.firstNumber + static_cast<std::int64_t>(checks_->chunks.size()));
            if (FileExists(next))
                throw Error(messages::ChunkNotListed(next, checks_->path));
            return;
        }
        const std::int64_t missing = series_.firstNumber + static_cast<std::int64_t>(found_.size());
        if (const auto next = NextChunkAbove(series_, rules_, missing))
            throw Error(
                messages::ChunkMissingBeforeMore(series_.nameOf(rules_, missing), series_.nameOf(rules_, *next)));
        if (request_.allowShort)
            return;
        const std::vector<std::string> shortChunks = ShortChunks(found_);
        if (!shortChunks.empty())
            throw Error(messages::ShortChunkRefused(shortChunks.front()));
    }

    // A split of this series that was killed left its staged chunks; the lock
    // on the first one's staging name tells whether a split still runs.
    void removeStagedLeftovers() const {
        const std::string staging = StagedFile::stagingNameOf(series_.nameOf(rules_, series_.firstNumber));
        if (!FileExists(staging))
            return;
        const FileLock splitLock = LockForReading(staging);
        for (std::int64_t number = series_.firstNumber + 1;
             DeleteFile(StagedFile::stagingNameOf(series_.nameOf(rules_, number)));) {
            ++number;
        }
        DeleteFile(staging);
    }

    // A chunk known up front that is missing breaks the series.
    std::optional<std::string> nextChunk() {
        try {
            return walk_.next(run_);
        } catch (const Error&) {
            markBroken();
            throw;
        }
    }

    static std::vector<std::string> paths(const std::vector<FoundChunk>& chunks) {
        std::vector<std::string> result;
        for (const auto& chunk : chunks)
            result.push_back(chunk.path);
        return result;
    }

    // Copies one chunk onto the end of the output, block by block as the
    // progress window reports it.
    // Without `output`, the bytes go to a stream that cannot take them back:
    // the chunk is checked before the next one is written.
    void copyChunk(const std::string& chunkPath, JoinOutput* output) {
        run_.setStatus({Status::Kind::JoiningFile, "", count_, 0, 0});
        InputFile chunk = OpenRunInput(chunkPath);
        run_.startRange(chunk.sizeAtOpen(), count_);
        chunk.adviseSequential();
        if (output)
            output->reserveFor(chunk, run_.runBytes());
        stream_.setInput(chunk);
        run_.copyBlocks(stream_, Status::Kind::JoiningFileBlock, count_, JoinBlock,
                        std::numeric_limits<std::int64_t>::max());
        stream_.endInput(); // moves the chunk's last bytes to the output before it closes
        if (run_.cancelled())
            return;
        joined_.push_back({chunkPath, chunk.sizeAtOpen()});
        if (checksums_ && checksums_->checksChunks()) {
            checksums_->endChunk(); // hashed while the next chunk is copied
            // Standard output cannot take a chunk back: it is checked before the next one.
            checkChunks(output ? ResultsToTake::Ready : ResultsToTake::AllAskedFor);
        }
    }

    // Compares the chunks whose checksums are ready (or of every chunk
    // joined), in order; a mismatch ends the run naming the chunk.
    void checkChunks(ResultsToTake which) {
        for (const std::string& sum : checksums_->chunkSums(which)) {
            const auto index = static_cast<std::size_t>(chunksVerified_);
            if (sum != checks_->hashes[index])
                refuse(messages::ChunkDoesNotMatch(joined_[index].path, checks_->path));
            ++chunksVerified_;
        }
    }

    // A damaged series: the output path stays as it was, whatever was joined.
    void markBroken() {
        seriesBroken_ = true;
        run_.setStatus(Status::plain(messages::AbortedStatus));
    }
    [[noreturn]] void refuse(const std::string& text) {
        markBroken();
        throw Error(text);
    }

    void checkWholeFile() {
        if (checksums_ && checksums_->checksChunks()) {
            checkChunks(ResultsToTake::AllAskedFor);
            wholeVerified_ = checks_->whole.has_value();
        }
        if (!checksums_ || !checksums_->checksWhole())
            return;
        const std::string sum = checksums_->finishWhole();
        if (checks_ && sum != *checks_->whole)
            refuse(messages::JoinedDoesNotMatch(outputPath_, checks_->path));
        if (crc_ && (sum != crc_->crc32 || run_.runBytes() != crc_->size))
            refuse(messages::JoinedDoesNotMatchCrc(outputPath_, crc_->path));
        wholeVerified_ = true;
    }

    // `output` is null for standard output.
    RunResult outcome(JoinOutput* output) {
        if (run_.cancelled())
            return cancelled();
        if (count_ == 0) {
            report(messages::AbortedStatus, messages::FirstChunkNotFound(series_.nameOf(rules_, series_.firstNumber)),
                   MessageIcon::Error);
            return result(RunOutcome::NotFound);
        }
        if (count_ == 1) {
            report(messages::AbortedStatus, messages::OnlyOneChunk, MessageIcon::Error);
            return result(RunOutcome::Aborted);
        }
        if (output ? !commit(*output) : !finishStream())
            return cancelled();
        report(messages::DoneStatus, completionText(), MessageIcon::Information);
        return result(RunOutcome::Completed);
    }

    RunResult cancelled() {
        report(messages::CancelledStatus, messages::JoinCancelled, MessageIcon::Error);
        return result(RunOutcome::Cancelled);
    }

    // Deleted chunks leave the joined file as the only copy of the data, so it
    // must be on disk first; otherwise the chunks still hold it all and the
    // page cache may write it back at its own pace. A Cancel that comes while
    // the file is made durable still counts: the last look is right before
    // the file gets its name. False when the join was cancelled.
    bool commit(JoinOutput& output) {
        stream_.finishOutput();
        checkWholeFile();
        output.finishWriting(request_.deleteChunks);
        host_.processEvents();
        if (run_.cancelled())
            return false;
        outputLock_ = FileLock(); // Windows replaces no file that is held open, even by us
        output.putInPlace(request_.deleteChunks);
        if (request_.deleteChunks)
            deleteChunks();
        return true;
    }

    // The last bytes written and the joined bytes checked as a whole. False
    // when the join was cancelled.
    bool finishStream() {
        stream_.finishOutput();
        checkWholeFile();
        host_.processEvents();
        return !run_.cancelled();
    }

    // Skipped without a message; the result names it. Wine reports a delete
    // on a read-only disk as done, so the file must be gone too; but Windows
    // removes a file only once no handle is open on it, and our own lock
    // holds the first chunk until it is released.
    void deleteChunks() {
        std::vector<bool> deleted;
        for (const auto& chunk : joined_)
            deleted.push_back(DeleteFile(chunk.path));
        seriesLock_ = FileLock();
        for (std::size_t i = 0; i < joined_.size(); ++i)
            if (!deleted[i] || FileExists(joined_[i].path))
                undeleted_.push_back(joined_[i].path);
    }

    std::string completionText() const {
        std::string text = messages::JoinCompleted(rules_.fileName(outputPath_), count_,
                                                   FormatKB(run_.runBytes(), host_.thousandsSeparator()));
        if (checks_)
            text += messages::Sha256VerifiedLine;
        else if (crc_)
            text += messages::CrcVerifiedLine;
        if (!repair_.rebuilt.empty())
            text += messages::RebuiltChunksLine(static_cast<std::int64_t>(repair_.rebuilt.size()),
                                                rules_.fileName(repair_.recoveryFile));
        return text;
    }

    void report(const char* status, const std::string& text, MessageIcon icon) {
        run_.setStatus(Status::plain(status));
        host_.showMessage(text, icon == MessageIcon::Error ? messages::ErrorCaption : messages::InformationCaption,
                          icon, MessageButtons::Ok);
    }

    RunResult result(RunOutcome outcome) const {
        RunResult result;
        result.outcome = outcome;
        result.chunks = count_;
        result.totalBytes = run_.runBytes();
        result.outputPath = outputPath_;
        if (outcome == RunOutcome::Completed && (checks_ || crc_)) {
            result.checksumFile = checks_ ? checks_->path : crc_->path;
            result.checksumKind = checks_ ? messages::Sha256Kind : messages::Crc32Kind;
            result.chunksVerified = chunksVerified_;
            result.wholeVerified = wholeVerified_;
            result.recordedName = crc_ ? crc_->originalName : std::string();
        }
        if (!checks_ || checks_->chunks.empty())
            result.warnings = ShortChunkWarnings(joined_);
        result.undeletedChunks = undeleted_;
        result.warnings.insert(result.warnings.end(), repair_.warnings.begin(), repair_.warnings.end());
        result.recoveryFile = repair_.recoveryFile;
        result.rebuilt = repair_.rebuilt;
        result.keptDamaged = repair_.keptDamaged;
        return result;
    }

    const JoinRequest& request_;
    EngineHost& host_;
    const PathRules& rules_;
    const SeriesRepair repair_;
    const ChunkSeries& series_;
    const std::string outputPath_;
    const std::string joinedName_; // the name the series joins into, which names its checksum file
    const bool floppy_;
    ChunkSeriesWalk walk_;
    const std::vector<FoundChunk>& found_; // the series as it was when the join began
    EngineRun run_;
    std::optional<SeriesChecksums> checks_;
    std::optional<CrcRecord> crc_;
    std::unique_ptr<CopyChecksums> checksums_;
    CopyStream stream_;
    FileLock seriesLock_;
    FileLock outputLock_;
    std::int64_t count_ = 0;         // chunks found so far, the one being copied included
    std::vector<FoundChunk> joined_; // chunks copied without a cancel, in order
    std::vector<std::string> undeleted_;
    std::int64_t chunksVerified_ = 0;
    bool wholeVerified_ = false;
    bool seriesBroken_ = false;
};

} // namespace

RunResult JoinFiles(const JoinRequest& request, EngineHost& host, const PathRules& rules) {
    // The joined file takes the first chunk's name as the folder spells it,
    // whatever case it was typed in. (A floppy disk is not asked before the
    // user has had the prompt to insert it.)
    JoinRequest asListed = request;
    if (!IsJoinFloppy(request.firstChunk))
        asListed.firstChunk = NameOnDisk(request.firstChunk);
    SeriesRepair repair;
    if (asListed.verify && !IsJoinFloppy(asListed.firstChunk)) {
        try {
            repair = RepairSeries(asListed.firstChunk, host, rules);
        } catch (const Error&) {
            host.setStatus(Status::plain(messages::AbortedStatus));
            throw;
        }
        if (repair.cancelled) {
            host.setStatus(Status::plain(messages::CancelledStatus));
            host.showMessage(messages::JoinCancelled, messages::ErrorCaption, MessageIcon::Error, MessageButtons::Ok);
            RunResult result;
            result.outcome = RunOutcome::Cancelled;
            result.outputPath = JoinOutputPath(rules, asListed.destFolder, asListed.firstChunk);
            return result;
        }
    }
    const SeriesAtStart start = SeriesAtStart::find(asListed, rules);
    return JoinRun(asListed, host, rules, start, std::move(repair)).execute();
}

} // namespace tolvar
