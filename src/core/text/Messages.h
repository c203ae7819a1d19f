#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every text a user reads from the core, in one place, whatever shows it: the
// window's message boxes and status line, the command line's output. The
// texts are the program's own and are spelled exactly so, typos included; a
// line break inside a message is a single carriage return. The texts of file
// failures go with their kinds, in Error.cpp.
namespace tolvar::messages {

// Message box captions.
inline constexpr const char* ErrorCaption = "Error";
inline constexpr const char* InformationCaption = "Information";
inline constexpr const char* ConfirmCaption = "Confirm";
inline constexpr const char* NextFileCaption = "Next File";
inline constexpr const char* AboutCaption = "About";

// Status lines. The per-chunk ones take the verb: "Creating file #3..." and
// "Creating file #3 (40% of 1,413 KB)...".
inline constexpr const char* InitializingStatus = "Initializing...";
inline constexpr const char* CreatingBatchStatus = "Creating batch file...";
inline constexpr const char* DoneStatus = "Done";
inline constexpr const char* CancelledStatus = "Cancelled";
inline constexpr const char* AbortedStatus = "Aborted";
inline constexpr const char* CreatingVerb = "Creating";
inline constexpr const char* JoiningVerb = "Joining";
std::string ChunkStatus(const char* verb, std::int64_t number);
std::string ChunkBlockStatus(const char* verb, std::int64_t number, int percent, std::string_view chunkKB);

// The progress window's caption for a run.
std::string SplittingCaption(std::string_view fileName);
std::string JoiningCaption(std::string_view name);

// Checking a run's inputs.
std::string FileDoesNotExist(std::string_view path);
std::string FolderDoesNotExist(std::string_view folder); // asks to create it
inline constexpr const char* ConfirmDeleteChunks = "Are you sure to delete splitted files after join completed?";
inline constexpr const char* ConfirmCancel = "Cancel process?";
std::string InvalidChunkSize(std::string_view typed);
std::string UnableToOpen(std::string_view path);
std::string UnableToWriteTo(std::string_view path);
std::string UnableToCreateFolder(std::string_view folder);
std::string SeriesInUse(std::string_view path);
std::string SettingsFileTooLarge(std::string_view path, std::string_view limitBytes);
inline constexpr const char* OutOfMemory = "Not enough memory to go on.";
std::string OutOfMemoryWith(std::string_view path);

// The split.
std::string TooManyChunks(std::string_view source, std::string_view chunks, std::string_view limit);
std::string TooManyChunksNote(std::string_view chunks, std::string_view limit); // the analysis dialog's
std::string WouldWriteOverSource(std::string_view path, std::string_view source);
std::string BatchNameUnsafe(std::string_view name);
std::string SplitNotStartedBatchNameUnsafe(std::string_view name); // refused before the first chunk
std::string InsertDisk(std::int64_t number);
inline constexpr const char* SplitCancelled = "Splitting process was cancelled.";
std::string SplitCompleted(std::int64_t chunks);
// The split's completion line for its PAR2 set: the index file's name and how
// many lost chunks the set rebuilds.
std::string RecoveryFilesLine(std::string_view indexName, std::int64_t lostChunks);
inline constexpr const char* CreatingRecoveryStatus = "Creating recovery files...";
std::string FolderWhereSplitWrites(std::string_view path);
std::string WriteProtectedForSplit(std::string_view path);
std::string OlderFileNotRemoved(std::string_view path);
std::string SourceBecameShorter(std::string_view source);

// The join.
std::string InsertNextFloppy(std::string_view chunkName, char drive);
std::string WouldReplaceOwnChunk(std::string_view output, std::string_view chunk);
std::string ChunkListedMissing(std::string_view chunk, std::string_view checksumFile);
std::string ChunkDisappeared(std::string_view chunk);
std::string ChunkShorterThanFirst(std::string_view chunk);
std::string ShortChunkRefused(std::string_view chunk);
std::string ChunkMissingBeforeMore(std::string_view missing, std::string_view next);
std::string ChunkNotListed(std::string_view chunk, std::string_view checksumFile);
std::string SeriesHasAGap(std::string_view missing, std::string_view next); // analyze --join's count line
std::string ChunkDoesNotMatch(std::string_view chunk, std::string_view checksumFile);
std::string JoinedDoesNotMatch(std::string_view output, std::string_view checksumFile);
std::string JoinedDoesNotMatchCrc(std::string_view output, std::string_view crcFile);
std::string FirstChunkNotFound(std::string_view chunk);
inline constexpr const char* OnlyOneChunk = "Only found 1 chunk file. Joining process is aborted.";
inline constexpr const char* NoDeleteAfterStandardOutput =
    "The chunks are not deleted after a join to standard output.";
inline constexpr const char* JoinCancelled = "Joining process was cancelled.";
std::string JoinCompleted(std::string_view fileName, std::int64_t chunks, std::string_view sizeKB);
inline constexpr const char* Sha256VerifiedLine = "\rChecksums verified (SHA-256).";
inline constexpr const char* CrcVerifiedLine = "\rSize and CRC-32 verified.";
// "Rebuilt 2 chunks from bigfile.zip.par2", and as the join's completion line.
std::string RebuiltChunks(std::int64_t chunks, std::string_view recoveryFileName);
std::string RebuiltChunksLine(std::int64_t chunks, std::string_view recoveryFileName);

// Checksum files.
inline constexpr const char* Sha256Kind = "SHA-256";
inline constexpr const char* Crc32Kind = "CRC-32";
std::string ChecksumFileUnusable(std::string_view path, std::string_view why);
std::string NotAChecksumLine(std::size_t lineNumber);
std::string ListsWrongChunk(std::string_view listed, std::string_view chunk);
inline constexpr const char* ListsNoFile = "it lists no file.";
inline constexpr const char* NoReadableCrc = "it gives no size and CRC-32 that can be read.";
std::string NoChecksumFile(std::string_view path);
std::string ChecksumFileTooLarge(std::string_view limitBytes);
// A .crc file beside a series that was not made for it, and why.
std::string CrcPassedOver(std::string_view path, std::string_view why);
std::string CrcMadeFor(std::string_view recordedName);
inline constexpr const char* CrcNamesNoFile = "it names no file.";
inline constexpr const char* CrcTooLarge = "it is too large to be a .crc file of a file manager.";
inline constexpr const char* PassedOverLabel = "Checksum file ";
std::string ChunkMissing(std::string_view chunk);
std::string ChunkDoesNotMatchItsChecksum(std::string_view chunk);
std::string JoinedChunksDoNotMatch(std::string_view joinedName);
std::string NothingToCheck(std::string_view checksumFile);

// The analysis: sizes, counts and the checksum file a join would use.
std::string SizeInKB(std::string_view formatted);          // "1,413 KB"
std::string ChunkCountOfSplit(std::string_view formatted); // "3 file(s)"
std::string ChunkCountOfSeries(std::int64_t chunks);       // "3 files"
inline constexpr const char* NoChecksumFileLine = "Checksum file: none";
std::string ChecksumFileUnusableLine(std::string_view problem);
std::string CrcFileLine(std::string_view path);
std::string Sha256FileLine(std::string_view path, std::int64_t chunksListed);

// Reasons a file operation fails that the system gives no text for.
inline constexpr const char* IsAFolderReason = "Is a directory";
inline constexpr const char* NotARegularFileReason = "Not a regular file";
inline constexpr const char* NothingWrittenReason = "Nothing could be written";
inline constexpr const char* BecameShorterReason = "The file became shorter while it was read";

// What the command line adds to the core's texts.
inline constexpr const char* ProgramPrefix = "tolvar-split: ";
inline constexpr const char* WarningPrefix = "tolvar-split: warning: ";
inline constexpr const char* CannotWriteResults = "tolvar-split: cannot write the results to standard output\n";
inline constexpr const char* FileSizeLabel = "File size: ";
inline constexpr const char* ChunkSizeLabel = "Chunk size: ";
inline constexpr const char* ChunkCountLabel = "Chunk count: ";
// "Checked 5 chunks and the joined file against bigfile.zip.sha256 (SHA-256)."
std::string CheckedAgainst(std::int64_t chunksVerified, bool wholeVerified, std::string_view checksumFile,
                           std::string_view kind);
std::string SplitAsRecorded(std::string_view recordedName); // " The file was split as ..."
std::string AllChunksMatch(std::int64_t chunks, std::string_view checksumFile);
std::string AllChunksAndJoinedMatch(std::int64_t chunks, std::string_view checksumFile);
std::string JoinedChunksMatch(std::int64_t chunks, std::string_view checksumFile);
std::string ChunkNotDeleted(std::string_view chunk);
std::string DeviceNameRefused(std::string_view device, std::string_view path);

} // namespace tolvar::messages
