#include "Commands.h"

#include "CancelSignal.h"
#include "Error.h"
#include "ExitStatus.h"
#include "Terminal.h"
#include "TerminalHost.h"
#include "engine/Analysis.h"
#include "engine/JoinEngine.h"
#include "engine/SplitEngine.h"
#include "files/FileIO.h"
#include "formats/ChecksumFile.h"
#include "rules/PathRules.h"
#include "text/AppInfo.h"
#include "text/Messages.h"
#include "text/TextRules.h"

#include <cstdio>
#include <exception>
#include <string>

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

int Split(const Invocation& invocation) {
    SplitRequest request;
    request.source = AbsolutePath(invocation.path);
    if (!RequireFile(invocation, request.source)) {
        return ExitFailure;
    }
    request.destFolder = DestinationFolder(invocation, request.source);
    request.chunkKB = invocation.chunkKB;
    request.padded = !invocation.plain;
    request.createBatch = invocation.createBatch;
    request.createChecksum = invocation.createChecksum;
    request.appTitle = AppCaption;

    InstallCancelHandlers();
    TerminalHost host({}, RunHostOptions(invocation));
    return ExitStatusOf(SplitFile(request, host).outcome);
}

int Join(const Invocation& invocation) {
    JoinRequest request;
    request.firstChunk = AbsolutePath(invocation.path);
    if (!RequireFile(invocation, request.firstChunk)) {
        return ExitFailure;
    }
    request.destFolder = DestinationFolder(invocation, request.firstChunk);
    request.deleteChunks = invocation.deleteChunks;
    request.verify = invocation.verify;
    request.allowShort = invocation.allowShort;

    InstallCancelHandlers();
    TerminalHost host({}, RunHostOptions(invocation));
    const RunResult result = JoinFiles(request, host);
    host.clearProgress();
    for (const std::string& warning : result.warnings)
        ReportWarning(warning);
    if (!result.checksumFile.empty())
        WriteText(stdout, EscapeControlCharacters(CheckedText(result)) + "\n");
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

int Verify(const Invocation& invocation) {
    const std::string firstChunk = AbsolutePath(invocation.path);
    if (!RequireFile(invocation, firstChunk)) {
        return ExitFailure;
    }
    const SeriesCheck check = VerifySeries(firstChunk);
    for (const std::string& problem : check.problems)
        ReportError(problem);
    if (!check.problems.empty())
        return ExitFailure;
    WriteText(stdout, EscapeControlCharacters(VerifiedText(check)) + "\n");
    return ExitSuccess;
}

int AnalyzeSplitCommand(const Invocation& invocation) {
    const SplitAnalysis analysis = AnalyzeSplit(invocation.path, invocation.chunkKB * 1024);
    const std::string separator = ThousandsSeparator();
    WriteText(stdout, messages::FileSizeLabel + analysis.fileSizeText(separator) + "\n");
    WriteText(stdout, messages::ChunkSizeLabel + analysis.chunkSizeText(separator) + "\n");
    WriteText(stdout, messages::ChunkCountLabel + analysis.chunkCountText(separator) + "\n");
    return ExitSuccess;
}

int AnalyzeJoinCommand(const Invocation& invocation) {
    const JoinCensus census = CensusJoin(invocation.path);
    const std::string gap = census.gapText();
    WriteText(stdout,
              EscapeControlCharacters(messages::ChunkCountLabel + (gap.empty() ? census.chunkCountText() : gap)) +
                  "\n");
    WriteText(stdout, messages::FileSizeLabel + census.fileSizeText(ThousandsSeparator()) + "\n");
    WriteText(stdout, EscapeControlCharacters(census.checksumText()) + "\n");
    for (const std::string& warning : census.warnings)
        ReportWarning(warning);
    return gap.empty() ? ExitSuccess : ExitFailure;
}

int Dispatch(const Invocation& invocation) {
    switch (invocation.command) {
    case Command::Split: return Split(invocation);
    case Command::Join: return Join(invocation);
    case Command::Verify: return Verify(invocation);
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
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
    return ExitFailure;
}

} // namespace tolvar::cli
