#include "Commands.h"

#include "Analysis.h"
#include "AppInfo.h"
#include "CancelSignal.h"
#include "Error.h"
#include "ExitStatus.h"
#include "FileIO.h"
#include "JoinEngine.h"
#include "PathRules.h"
#include "SplitEngine.h"
#include "Terminal.h"
#include "TerminalHost.h"
#include "TextRules.h"

#include <cstdio>
#include <exception>
#include <string>

namespace tolvar::cli {

namespace {

// `message` is shown as it stands, save its control characters.
void ReportError(const std::string& message) {
    std::fprintf(stderr, "tolvar-split: %s\n", EscapeControlCharacters(message).c_str());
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
    ReportError(FormatWithText("File \"%s\" doesn't exist.", invocation.path));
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

    InstallCancelHandlers();
    const HostOptions options = RunHostOptions(invocation);
    TerminalHost host({}, options);
    // The bar measures one chunk at a time; the time left needs the series.
    // A floppy series lies on many disks and cannot be counted up front.
    const bool countable = options.showProgress && !IsJoinFloppy(request.firstChunk);
    host.setRunBytes(countable ? CensusJoin(request.firstChunk).totalBytes : 0);
    return ExitStatusOf(JoinFiles(request, host).outcome);
}

int AnalyzeSplitCommand(const Invocation& invocation) {
    const SplitAnalysis analysis = AnalyzeSplit(invocation.path, invocation.chunkKB * 1024);
    const std::string separator = ThousandsSeparator();
    std::printf("File size: %s\n", analysis.fileSizeText(separator).c_str());
    std::printf("Chunk size: %s\n", analysis.chunkSizeText(separator).c_str());
    std::printf("Chunk count: %s\n", analysis.chunkCountText(separator).c_str());
    return ExitSuccess;
}

int AnalyzeJoinCommand(const Invocation& invocation) {
    const JoinCensus census = CensusJoin(invocation.path);
    std::printf("Chunk count: %s\n", census.chunkCountText().c_str());
    std::printf("File size: %s\n", census.fileSizeText(ThousandsSeparator()).c_str());
    return ExitSuccess;
}

int Dispatch(const Invocation& invocation) {
    switch (invocation.command) {
    case Command::Split: return Split(invocation);
    case Command::Join: return Join(invocation);
    case Command::AnalyzeSplit: return AnalyzeSplitCommand(invocation);
    case Command::AnalyzeJoin: return AnalyzeJoinCommand(invocation);
    }
    return ExitUsage;
}

} // namespace

int RunCommand(const Invocation& invocation) {
    try {
        return Dispatch(invocation);
    } catch (const Error& error) {
        std::fprintf(stderr, "tolvar-split: %s\n", error.describe().c_str());
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
    return ExitFailure;
}

} // namespace tolvar::cli
