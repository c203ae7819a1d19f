#include "Commands.h"

#include "CancelSignal.h"
#include "ChunkSize.h"
#include "Error.h"
#include "ExitStatus.h"
#include "Terminal.h"
#include "TerminalHost.h"
#include "engine/Analysis.h"
#include "engine/JoinEngine.h"
#include "engine/SeriesRepair.h"
#include "engine/SplitEngine.h"
#include "files/FileIO.h"
#include "formats/ChecksumFile.h"
#include "recovery/RecoveryFiles.h"
#include "rules/ChunkNames.h"
#include "rules/PathRules.h"
#include "text/AppInfo.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace tolvar::cli {

namespace {

// `message` is shown as it stands, save its control characters.
void ReportError(const std::string& message) {
    WriteText(stderr, messages::ProgramPrefix + EscapeControlCharacters(message) + "\n");
}

void ReportWarning(const std::string& message) {
    WriteText(stderr, messages::WarningPrefix + EscapeControlCharacters(message) + "\n");
}

std::string CheckedText(const RunResult& result) {
    std::string text = messages::CheckedAgainst(result.chunksVerified, result.wholeVerified,
                                                PathRules::native().fileName(result.checksumFile), result.checksumKind);
    if (!result.recordedName.empty())
        text += messages::SplitAsRecorded(result.recordedName);
    return text;
}

int ExitStatusOf(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Completed: return ExitSuccess;
    case RunOutcome::Cancelled: return ExitCancelled;
    case RunOutcome::Aborted:
    case RunOutcome::NotFound: break;
    }
    return ExitFailure;
}

HostOptions RunHostOptions(const Invocation& invocation) {
    HostOptions options;
    options.showProgress = !invocation.quiet && IsTerminal(stderr);
    options.quiet = invocation.quiet;
    options.assumeYes = invocation.assumeYes;
    options.thousandsSeparator = ThousandsSeparator();
    options.cancelRequest = CancelRequestFlag();
    return options;
}

// The engines take a path as it stands; a relative one would be read by the
// floppy tests (a folder "backup" begins with B), so every path is made
// absolute first. The destination defaults to the folder of `absolutePath`.
std::string DestinationFolder(const Invocation& invocation, const std::string& absolutePath) {
    if (!invocation.destFolder.empty()) {
        return AbsolutePath(invocation.destFolder);
    }
    return PathRules::native().folderPart(absolutePath);
}

// The run needs its input file; a missing one is reported by the name typed.
bool RequireFile(const Invocation& invocation, const std::string& absolutePath) {
    if (FileExists(absolutePath)) {
        return true;
    }
    ReportError(messages::FileDoesNotExist(invocation.path));
    return false;
}

// The chunk size for N parts of one size of the file at `path`; nothing, with
// the reason reported, when there is none. A file that cannot be read is
// left to the run, which names the failure.
std::optional<std::int64_t> PartBytes(const Invocation& invocation, const std::string& path) {
    const std::int64_t size = ProbeFileSize(path);
    if (size < 0)
        return MinChunkBytes;
    const auto part = EqualPartBytes(size, invocation.parts);
    if (const std::string* problem = std::get_if<std::string>(&part)) {
        ReportError(FormatWithText("File \"%s\" cannot be split into ", invocation.path) +
                    std::to_string(invocation.parts) + " parts: " + *problem + ".");
        return std::nullopt;
    }
    return std::get<std::int64_t>(part);
}

int Split(const Invocation& invocation) {
    SplitRequest request;
    request.standardInput = invocation.path == StandardStream;
    if (request.standardInput) {
        // The chunks are named after NAME, in DIR or the current folder.
        request.source = AbsolutePath(invocation.name);
    } else {
        request.source = AbsolutePath(invocation.path);
        if (!RequireFile(invocation, request.source))
            return ExitFailure;
    }
    request.destFolder = DestinationFolder(invocation, request.source);
    // Standard input carries the data, so it cannot also answer the insert-disk prompts.
    if (request.standardInput && IsSplitFloppy(request.destFolder) && !invocation.assumeYes) {
        ReportError("A split of standard input onto a floppy disk needs -y: standard input carries the data, not "
                    "the answers to the insert-disk prompts.");
        return ExitFailure;
    }
    request.chunkBytes = invocation.chunkBytes;
    if (invocation.parts > 0) {
        const std::optional<std::int64_t> part = PartBytes(invocation, request.source);
        if (!part)
            return ExitFailure;
        request.chunkBytes = *part;
    }
    request.padded = !invocation.plain;
    request.createBatch = invocation.createBatch;
    request.createScript = invocation.createScript;
    request.createChecksum = invocation.createChecksum;
    request.recovery = invocation.recovery;
    request.appTitle = AppCaption;

    InstallCancelHandlers();
    TerminalHost host({}, RunHostOptions(invocation));
    return ExitStatusOf(SplitFile(request, host).outcome);
}

// A series with recovery files may have lost its first chunk: the join or
// repair rebuilds it.
bool RequireChunkOrRecovery(const Invocation& invocation, const std::string& firstChunk) {
    if (!FileExists(firstChunk) && !recovery::FindRecoveryFiles(RecoveryBase(firstChunk)).empty())
        return true;
    return RequireFile(invocation, firstChunk);
}

void ReportRebuilt(std::FILE* out, const std::string& recoveryFile, const std::vector<std::string>& rebuilt,
                   const std::vector<std::string>& keptDamaged) {
    if (rebuilt.empty())
        return;
    const PathRules& rules = PathRules::native();
    std::string text =
        messages::RebuiltChunks(static_cast<std::int64_t>(rebuilt.size()), rules.fileName(recoveryFile)) + ":";
    for (const auto& chunk : rebuilt)
        text += " " + rules.fileName(chunk);
    text += ".";
    for (const auto& kept : keptDamaged)
        text += " The damaged chunk is kept as " + rules.fileName(kept) + ".";
    WriteText(out, EscapeControlCharacters(text) + "\n");
}

int Join(const Invocation& invocation) {
    JoinRequest request;
    request.firstChunk = AbsolutePath(invocation.path);
    if (!RequireChunkOrRecovery(invocation, request.firstChunk)) {
        return ExitFailure;
    }
    request.toStandardOutput = invocation.outputPath == StandardStream;
    if (!invocation.outputPath.empty() && !request.toStandardOutput) {
        request.outputPath = AbsolutePath(invocation.outputPath);
        request.destFolder = PathRules::native().folderPart(request.outputPath);
    } else {
        request.destFolder = DestinationFolder(invocation, request.firstChunk);
    }
    request.deleteChunks = invocation.deleteChunks;
    request.verify = invocation.verify;
    request.allowShort = invocation.allowShort;

    InstallCancelHandlers();
    // Standard output may carry the joined bytes: every text goes to the error stream then.
    std::FILE* results = request.toStandardOutput ? stderr : stdout;
    TerminalHost host({.out = results}, RunHostOptions(invocation));
    RunResult result;
    try {
        result = JoinFiles(request, host);
    } catch (const Error& error) {
        host.clearProgress();
        // A reader that stops reading (| head) has all it wants: nothing to report.
        if (request.toStandardOutput && error.operation() == FileOperation::Write && IsBrokenPipe(error.systemError()))
            return ExitReaderGone;
        throw;
    }
    host.clearProgress();
    for (const std::string& warning : result.warnings)
        ReportWarning(warning);
    for (const std::string& chunk : result.undeletedChunks)
        ReportWarning(messages::ChunkNotDeleted(chunk));
    ReportRebuilt(results, result.recoveryFile, result.rebuilt, result.keptDamaged);
    if (!result.checksumFile.empty() && !invocation.quiet)
        WriteText(results, EscapeControlCharacters(CheckedText(result)) + "\n");
    return ExitStatusOf(result.outcome);
}

// "All 5 chunks and the joined file match their checksums in bigfile.zip.sha256 (SHA-256)."
std::string VerifiedText(const SeriesCheck& check) {
    const std::string file = PathRules::native().fileName(check.checksumFile);
    if (check.chunksChecked == 0)
        return messages::JoinedChunksMatch(check.chunksRead, file);
    return check.wholeChecked ? messages::AllChunksAndJoinedMatch(check.chunksChecked, file)
                              : messages::AllChunksMatch(check.chunksChecked, file);
}

// The checksum file's verdict; false when a chunk is missing or does not match.
bool VerifyChecksums(const std::string& firstChunk) {
    const SeriesCheck check = VerifySeries(firstChunk);
    for (const std::string& problem : check.problems)
        ReportError(problem);
    if (!check.problems.empty())
        return false;
    WriteText(stdout, EscapeControlCharacters(VerifiedText(check)) + "\n");
    return true;
}

// The recovery files' verdict: what is damaged and whether it can be rebuilt.
bool VerifyRecovery(const SeriesRecoveryCheck& check, bool reportChunks) {
    for (const std::string& file : check.damagedRecoveryFiles)
        ReportWarning("Recovery file \"" + file + "\" is damaged; its intact parts are used.");
    if (reportChunks)
        for (const std::string& problem : check.problems)
            ReportError(problem);
    WriteText(check.problems.empty() ? stdout : stderr, EscapeControlCharacters(check.verdict()) + "\n");
    return check.problems.empty();
}

int Verify(const Invocation& invocation) {
    const std::string firstChunk = AbsolutePath(invocation.path);
    if (!RequireChunkOrRecovery(invocation, firstChunk)) {
        return ExitFailure;
    }
    const std::optional<SeriesRecoveryCheck> recovery = CheckSeriesRecovery(firstChunk);
    const bool hasChecksums = FileExists(RecoveryBase(firstChunk) + ChecksumExtension);
    bool good = true;
    if (hasChecksums || !recovery) // without either, says that there is no checksum file
        good = VerifyChecksums(firstChunk);
    if (recovery)
        good = VerifyRecovery(*recovery, !hasChecksums) && good;
    return good ? ExitSuccess : ExitFailure;
}

int Repair(const Invocation& invocation) {
    const std::string firstChunk = AbsolutePath(invocation.path);
    if (!RequireChunkOrRecovery(invocation, firstChunk)) {
        return ExitFailure;
    }
    if (recovery::FindRecoveryFiles(RecoveryBase(firstChunk)).empty()) {
        ReportError("There are no recovery files (" + PathRules::native().fileName(RecoveryBase(firstChunk)) +
                    ".par2) beside \"" + invocation.path + "\".");
        return ExitFailure;
    }
    InstallCancelHandlers();
    TerminalHost host({}, RunHostOptions(invocation));
    const SeriesRepair repair = RepairSeries(firstChunk, host);
    host.clearProgress();
    if (repair.cancelled)
        return ExitCancelled;
    for (const std::string& warning : repair.warnings)
        ReportError(warning);
    if (!repair.warnings.empty())
        return ExitFailure;
    if (repair.rebuilt.empty())
        WriteText(stdout,
                  EscapeControlCharacters("All chunks match " + PathRules::native().fileName(repair.recoveryFile) +
                                          ": nothing to rebuild.") +
                      "\n");
    ReportRebuilt(stdout, repair.recoveryFile, repair.rebuilt, repair.keptDamaged);
    return ExitSuccess;
}

int AnalyzeSplitCommand(const Invocation& invocation) {
    std::int64_t chunkBytes = invocation.chunkBytes;
    if (invocation.parts > 0) {
        const std::optional<std::int64_t> part = PartBytes(invocation, invocation.path);
        if (!part)
            return ExitFailure;
        chunkBytes = *part;
    }
    const SplitAnalysis analysis = AnalyzeSplit(invocation.path, chunkBytes);
    const std::string separator = ThousandsSeparator();
    WriteText(stdout, messages::FileSizeLabel + analysis.fileSizeText(separator) + "\n");
    WriteText(stdout, messages::ChunkSizeLabel + analysis.chunkSizeText(separator) + "\n");
    WriteText(stdout, messages::ChunkCountLabel + analysis.chunkCountText(separator) + "\n");
    return ExitSuccess;
}

int AnalyzeJoinCommand(const Invocation& invocation) {
    if (!RequireFile(invocation, AbsolutePath(invocation.path))) {
        return ExitFailure;
    }
    const JoinCensus census = CensusJoin(invocation.path);
    const std::string gap = census.gapText();
    WriteText(stdout,
              EscapeControlCharacters(messages::ChunkCountLabel + (gap.empty() ? census.chunkCountText() : gap)) +
                  "\n");
    WriteText(stdout, messages::FileSizeLabel + census.fileSizeText(ThousandsSeparator()) + "\n");
    WriteText(stdout, EscapeControlCharacters(census.checksumText()) + "\n");
    for (const std::string& note : census.checksumNotes)
        WriteText(stdout, EscapeControlCharacters(messages::PassedOverLabel + note) + "\n");
    for (const std::string& warning : census.warnings)
        ReportWarning(warning);
    return gap.empty() ? ExitSuccess : ExitFailure;
}

// Windows opens a device for a name such as CON or NUL.txt in any folder, so
// that the run would read the keyboard or write nowhere; the name is refused
// before anything is done with it.
bool RefuseDeviceName(const std::string& path) {
    const auto device = ReservedDeviceName(PathRules::native(), path);
    if (device)
        ReportError(messages::DeviceNameRefused(*device, path));
    return device.has_value();
}

bool RefuseDeviceNames(const Invocation& invocation) {
    if (RefuseDeviceName(invocation.path) || RefuseDeviceName(invocation.destFolder))
        return true;
    return invocation.command == Command::Join &&
           RefuseDeviceName(JoinedFileName(PathRules::native(), invocation.path));
}

int Dispatch(const Invocation& invocation) {
    if (RefuseDeviceNames(invocation))
        return ExitFailure;
    switch (invocation.command) {
    case Command::Split: return Split(invocation);
    case Command::Join: return Join(invocation);
    case Command::Verify: return Verify(invocation);
    case Command::Repair: return Repair(invocation);
    case Command::AnalyzeSplit: return AnalyzeSplitCommand(invocation);
    case Command::AnalyzeJoin: return AnalyzeJoinCommand(invocation);
    }
    return ExitUsage;
}

} // namespace

int FinishOutput(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    std::fputs(messages::CannotWriteResults, stderr);
    return status == ExitSuccess ? ExitFailure : status;
}

int RunCommand(const Invocation& invocation) {
    try {
        return Dispatch(invocation);
    } catch (const Error& error) {
        WriteText(stderr, messages::ProgramPrefix + error.describe() + "\n");
    } catch (const std::bad_alloc&) {
        // A huge file read whole, a name past any length: the user learns
        // which run failed and why, not the library's name for it.
        ReportError(messages::OutOfMemoryWith(invocation.path));
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
    return ExitFailure;
}

} // namespace tolvar::cli
