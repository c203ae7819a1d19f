/*
 * Composes the texts shown to the user, one function per message, with no state and no input or
 * output. Names that need protection pass through Quote, or through WithName when the pattern
 * already has its own punctuation. Counts and sizes that arrive as text are inserted as they are,
 * so their formatting is the caller's choice. Some functions return a whole sentence, others a
 * lower-case clause to be set into another message.
 */
#include "text/Messages.h"

#include "text/TextRules.h"

#include <string>

namespace tolvar::messages {

namespace {

// There is no operator+ for a literal and a string_view, so views are turned into strings before
// they are joined.
std::string Str(std::string_view text) {
    return std::string(text);
}

// A name is shown with its control characters escaped, so that a CR in it
// cannot pass for the line break of a message, nor a NUL end the text.
std::string Quote(std::string_view text) {
    return "\"" + EscapeControlCharacters(text) + "\"";
}

// Only the name is escaped, before it goes into the pattern. The pattern's own "\r", as in
// FolderDoesNotExist, therefore remains a real line break.
std::string WithName(std::string_view pattern, std::string_view name) {
    return FormatWithText(pattern, EscapeControlCharacters(name));
}

} // namespace

// verb must not be null, since it is converted to a string_view, which measures its length.
// "Writing" and 3 give "Writing file #3...".
std::string ChunkStatus(const char* verb, std::int64_t number) {
    return Str(verb) + " file #" + std::to_string(number) + "...";
}

// chunkKB is ready-made text: "Writing", 2, 50 and "1,440" give "Writing file #2 (50% of 1,440
// KB)...".
std::string ChunkBlockStatus(const char* verb, std::int64_t number, int percent, std::string_view chunkKB) {
    return Str(verb) + " file #" + std::to_string(number) + " (" + std::to_string(percent) + "% of " + Str(chunkKB) +
           " KB)...";
}

// The quotes are part of the pattern; using Quote here would double them.
std::string SplittingCaption(std::string_view fileName) {
    return WithName("Splitting \"%s\"", fileName);
}

std::string JoiningCaption(std::string_view name) {
    return WithName("Joining \"%s\"", name);
}

std::string FileDoesNotExist(std::string_view path) {
    return WithName("File \"%s\" doesn't exist.", path);
}

// The break sets the question apart from the statement, so the text suits a prompt that can be
// answered yes or no.
std::string FolderDoesNotExist(std::string_view folder) {
    return WithName("Folder \"%s\" doesn't exist.\rCreate new folder?", folder);
}

std::string InvalidChunkSize(std::string_view typed) {
    return FormatWithText("Invalid chunk size (\"%s\").", typed);
}

std::string UnableToOpen(std::string_view path) {
    return WithName("Unable to open \"%s\".", path);
}

std::string UnableToWriteTo(std::string_view path) {
    return WithName("Unable to write to %s", path);
}

std::string UnableToCreateFolder(std::string_view folder) {
    return WithName("Unable to create folder \"%s\".", folder);
}

std::string SeriesInUse(std::string_view path) {
    return "Another split or join is using " + Quote(path) + ". Try again when it has finished.";
}

// chunks and limit come as text, so a caller can group their digits; they are not escaped.
std::string TooManyChunks(std::string_view source, std::string_view chunks, std::string_view limit) {
    return "File " + Quote(source) + " would be split into " + Str(chunks) + " files, more than the " + Str(limit) +
           " a series can hold. Choose a larger chunk size.";
}

// The same advice as TooManyChunks without the source's name, for a place where the file is
// already evident.
std::string TooManyChunksNote(std::string_view chunks, std::string_view limit) {
    return Str(chunks) + " files are more than the " + Str(limit) + " a series can hold. Choose a larger chunk size.";
}

// The path to be written comes first and the source second. Both are shown because the two texts
// need not be spelt alike.
std::string WouldWriteOverSource(std::string_view path, std::string_view source) {
    return Quote(path) + " is the file to split, " + Quote(source) + ", itself: the split would write over it.";
}

// Differs from BatchNameUnsafe in its outcome: here the whole split is off, there only the batch
// file is missing.
std::string SplitNotStartedBatchNameUnsafe(std::string_view name) {
    return "The split was not started: the file name " + Quote(name) + " cannot be written safely into a batch file.";
}

// A clause to follow a colon, for instance as the why of ChecksumFileUnusable. The 65,535 is
// written out and does not follow MaxChunkCount, so a change of that limit has to be repeated
// here.
std::string ChecksumFileTooLarge(std::string_view limitBytes) {
    return "it is larger than the " + Str(limitBytes) + " bytes that the checksums of 65,535 chunks can take.";
}

// why is inserted unescaped, so a name inside it must already have gone through Quote, as in
// CrcMadeFor.
std::string CrcPassedOver(std::string_view path, std::string_view why) {
    return Quote(path) + " passed over: " + Str(why);
}

// With CrcPassedOver this reads: "a.crc" passed over: it was made for "b.zip". The clause brings
// the final full stop.
std::string CrcMadeFor(std::string_view recordedName) {
    return "it was made for " + Quote(recordedName) + ".";
}

std::string SettingsFileTooLarge(std::string_view path, std::string_view limitBytes) {
    return "The settings file " + Quote(path) + " was not read: it is larger than " + Str(limitBytes) +
           " bytes, more than any settings file needs.";
}

std::string OutOfMemoryWith(std::string_view path) {
    return "Not enough memory to go on with " + Quote(path) + ".";
}

std::string ChunkNotDeleted(std::string_view chunk) {
    return "Chunk file " + Quote(chunk) + " could not be deleted.";
}

// device is the offending part and path the whole text it was found in, which matches the result
// and the argument of ReservedDeviceName: "aux" in "C:\aux\x.txt".
std::string DeviceNameRefused(std::string_view device, std::string_view path) {
    return Quote(device) + " in " + Quote(path) +
           " is the name of a device on Windows, not of a file or folder; choose another name.";
}

std::string BatchNameUnsafe(std::string_view name) {
    return "The batch file was not created: the file name " + Quote(name) +
           " cannot be written safely into a batch file.";
}

std::string InsertDisk(std::int64_t number) {
    return "Insert disk #" + std::to_string(number) + " to floppy drive then press OK.";
}

std::string SplitCompleted(std::int64_t chunks) {
    return "Splitting process is completed.\rFile is splitted into " + std::to_string(chunks) + " files.";
}

// std::string(1, drive) yields the letter itself; std::to_string would print its character code,
// 65 for 'A'.
std::string InsertNextFloppy(std::string_view chunkName, char drive) {
    return "Insert next floppy disk containing " + Quote(chunkName) + " into drive " + std::string(1, drive) + ".";
}

std::string WouldReplaceOwnChunk(std::string_view output, std::string_view chunk) {
    return "The joined file " + Quote(output) + " would replace its own chunk " + Quote(chunk) + ".";
}

// Names the checksum file as the evidence that the chunk should exist; ChunkMissing is the form
// without such a list.
std::string ChunkListedMissing(std::string_view chunk, std::string_view checksumFile) {
    return "Chunk file " + Quote(chunk) + " listed in " + Quote(checksumFile) + " is missing.";
}

std::string ChunkDisappeared(std::string_view chunk) {
    return "Chunk file " + Quote(chunk) + " disappeared during the join.";
}

// Says only that the series may be damaged, since a last chunk is normally shorter.
// ShortChunkRefused is the firm version.
std::string ChunkShorterThanFirst(std::string_view chunk) {
    return "Chunk file " + Quote(chunk) + " is shorter than the first chunk: the series may be damaged.";
}

std::string ChunkDoesNotMatch(std::string_view chunk, std::string_view checksumFile) {
    return "Chunk file " + Quote(chunk) + " does not match its checksum in " + Quote(checksumFile) + ".";
}

std::string JoinedDoesNotMatch(std::string_view output, std::string_view checksumFile) {
    return "The joined file " + Quote(output) + " does not match its checksum in " + Quote(checksumFile) + ".";
}

// Speaks of size and CRC-32 together, so it fits a mismatch in either one.
std::string JoinedDoesNotMatchCrc(std::string_view output, std::string_view crcFile) {
    return "The joined file " + Quote(output) + " does not match the size and CRC-32 recorded in " + Quote(crcFile) +
           ".";
}

std::string FirstChunkNotFound(std::string_view chunk) {
    return "Chunk file " + Quote(chunk) + " not found. Joining process is aborted.";
}

// chunks is a number and prints as plain digits, while sizeKB arrives already formatted.
std::string JoinCompleted(std::string_view fileName, std::int64_t chunks, std::string_view sizeKB) {
    return "Joining files is IsCompletedd.\rFile " + Quote(fileName) + " is rejoined from " + std::to_string(chunks) +
           " files in size " + Str(sizeKB) + " KB.";
}

std::string ChecksumFileUnusable(std::string_view path, std::string_view why) {
    return "The checksum file " + Quote(path) + " cannot be used: " + Str(why);
}

// The number is printed as passed, so a caller that counts lines from 0 has to add one.
std::string NotAChecksumLine(std::size_t lineNumber) {
    return "line " + std::to_string(lineNumber) + " is not a SHA-256 checksum line.";
}

// The name found in the list comes first, the expected one second; swapping them would reverse the
// meaning.
std::string ListsWrongChunk(std::string_view listed, std::string_view chunk) {
    return "it lists " + Quote(listed) + " where chunk " + Quote(chunk) + " of this series should come.";
}

std::string NoChecksumFile(std::string_view path) {
    return "There is no checksum file " + Quote(path) + " beside the chunks.";
}

std::string ChunkMissing(std::string_view chunk) {
    return "Chunk file " + Quote(chunk) + " is missing.";
}

std::string ChunkDoesNotMatchItsChecksum(std::string_view chunk) {
    return "Chunk file " + Quote(chunk) + " does not match its checksum.";
}

std::string SizeInKB(std::string_view formatted) {
    return Str(formatted) + " KB";
}

// The count is text and cannot be compared with 1 here, so "(s)" covers both cases.
std::string ChunkCountOfSplit(std::string_view formatted) {
    return Str(formatted) + " file(s)";
}

std::string ChunkCountOfSeries(std::int64_t chunks) {
    return std::to_string(chunks) + " files";
}

// problem stands inside the brackets, so a clause without a full stop, such as SeriesHasAGap
// returns, reads best.
std::string ChecksumFileUnusableLine(std::string_view problem) {
    return "Checksum file: cannot be used (" + Str(problem) + ")";
}

std::string CrcFileLine(std::string_view path) {
    return "Checksum file: " + Str(path) + " (size and CRC-32 of the joined file)";
}

std::string Sha256FileLine(std::string_view path, std::int64_t chunksListed) {
    return "Checksum file: " + Str(path) + " (" + std::to_string(chunksListed) + " chunks listed, SHA-256)";
}

// At least one of the two checks must have been made; with 0 chunks and wholeVerified false
// nothing would stand between "Checked" and "against".
std::string CheckedAgainst(std::int64_t chunksVerified, bool wholeVerified, std::string_view checksumFile,
                           std::string_view kind) {
    std::string what;
    if (chunksVerified > 0)
        what = std::to_string(chunksVerified) + " chunks";
    // 3 chunks and the whole give "3 chunks and the joined file"; 0 chunks give just "the joined
    // file". The std::string around the literal is needed because two char pointers cannot be
    // added.
    if (wholeVerified)
        what += (what.empty() ? "" : " and ") + std::string("the joined file");
    return "Checked " + what + " against " + Str(checksumFile) + " (" + Str(kind) + ").";
}

// The leading space lets this be appended directly to a finished sentence.
std::string SplitAsRecorded(std::string_view recordedName) {
    return " The file was split as " + Quote(recordedName) + ".";
}

// Claims a match for the chunks one by one; AllChunksAndJoinedMatch adds the joined file, and
// JoinedChunksMatch vouches for the whole alone.
std::string AllChunksMatch(std::int64_t chunks, std::string_view checksumFile) {
    return "All " + std::to_string(chunks) + " chunks match their checksums in " + Str(checksumFile) + " (SHA-256).";
}

std::string FolderWhereSplitWrites(std::string_view path) {
    return Quote(path) + " is a folder where the split would put a file. The split was not started.";
}

std::string WriteProtectedForSplit(std::string_view path) {
    return "File " + Quote(path) + " cannot be replaced: it is write-protected. The split was not started.";
}

// Says "not completed" where WriteProtectedForSplit says "not started": at this point the split
// may already have changed files.
std::string OlderFileNotRemoved(std::string_view path) {
    return "File " + Quote(path) + " of the older series cannot be removed. The split was not completed.";
}

std::string SourceBecameShorter(std::string_view source) {
    return "File " + Quote(source) + " became shorter during the split.";
}

// Only the last chunk of a series may be shorter than the first, so a short one before it proves
// damage.
std::string ShortChunkRefused(std::string_view chunk) {
    return "Chunk file " + Quote(chunk) +
           " is shorter than the first chunk, but is not the last: the series is damaged.";
}

std::string ChunkMissingBeforeMore(std::string_view missing, std::string_view next) {
    return "Chunk file " + Quote(missing) + " is missing, but the series goes on with " + Quote(next) + ".";
}

std::string ChunkNotListed(std::string_view chunk, std::string_view checksumFile) {
    return "Chunk file " + Quote(chunk) + " is not listed in " + Quote(checksumFile) + ".";
}

// The clause form of ChunkMissingBeforeMore: it starts in lower case and has no full stop, ready
// to be set into another message.
std::string SeriesHasAGap(std::string_view missing, std::string_view next) {
    return "the series has a gap: chunk file " + Quote(missing) + " is missing, but the series goes on with " +
           Quote(next);
}

std::string JoinedChunksDoNotMatch(std::string_view joinedName) {
    return "The chunks, joined, do not match the checksum of " + Quote(joinedName) + ".";
}

std::string NothingToCheck(std::string_view checksumFile) {
    return "There is nothing to check: " + Quote(checksumFile) + " lists no chunk of this series.";
}

std::string AllChunksAndJoinedMatch(std::int64_t chunks, std::string_view checksumFile) {
    return "All " + std::to_string(chunks) + " chunks and the joined file match their checksums in " +
           Str(checksumFile) + " (SHA-256).";
}

// Vouches only for the chunks taken together, not for a checksum of each.
std::string JoinedChunksMatch(std::int64_t chunks, std::string_view checksumFile) {
    return "The " + std::to_string(chunks) + " chunks, joined, match the checksum of the whole file in " +
           Str(checksumFile) + " (SHA-256).";
}

} // namespace tolvar::messages
