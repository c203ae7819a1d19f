#pragma once

#include "files/FileIO.h"

#include <string>
#include <string_view>

namespace tolvar {

// The one way the program writes a file that must never be seen half
// written: the join's output, the settings file, the batch script and the
// checksum file. The new content is written where nobody sees it, in the
// target's folder, and put in place only by commit().
//
// What is on disk after each outcome:
// - commit(): the target holds the new content. A file there before is
//   replaced, keeping its permission bits (and owner and group where the
//   user may set them); a symlink there is followed and its target replaced.
//   A target with other hard links is rewritten in place instead, so that
//   every name of it sees the new content; that happens only once the new
//   content is complete, so a failure before leaves it as it was, and only
//   once the room for the new content is made sure of, so a disk too full
//   for it fails before any old byte is written over. A crash, a kill or a
//   power cut in the middle of that copy leaves the target (under every
//   name) with the new content up to where the copy had come and the old
//   content after it, at least as long as the shorter of the two: neither
//   file whole. With
//   `durable`, the content and the new name are on disk before commit()
//   returns. On Windows the new content is renamed over the target: it gets
//   the permissions of a new file in that folder, and a symbolic link there
//   is replaced rather than followed; hard links are handled as above.
// - discard(), the destructor without a commit, or a failed commit: the
//   target is exactly as it was and nothing else remains. On Linux the new
//   content never had a name, so even a crash or a kill leaves nothing and
//   the system frees its room. On Windows it has a short temporary name,
//   ".tolvar-XXXXXX.tmp", that the system deletes when the file is closed,
//   also when the process dies (a volume without that keeps it: see
//   RemoveLeftoverTemporaries); other systems keep that name after a crash.
//   It matches no chunk series.
//
// A target the user may not write (a read-only file) is refused up front, as
// replacing it would be a write the user could not have made.
class ReplacementFile {
public:
    // Where the system offers unnamed files the content has no name until it
    // is put in place; TemporaryName asks for the short temporary name that
    // other systems get (it is what tests use to try that way here too).
    enum class Naming { UnnamedWherePossible, TemporaryName };

    explicit ReplacementFile(const std::string& target,
                             Naming naming = Naming::UnnamedWherePossible); // throws tolvar::Error (Create)
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The new content's file; its errors name the target.
    OutputFile& file() { return file_; }
    // The path the content goes to: the target, or the file a symlink there
    // points to.
    const std::string& destination() const { return destination_; }

    // The two steps of commit(), for a caller that must still be able to
    // change its mind between them: the content completed (and with
    // `durable` on disk), the target still untouched; then the content put
    // in place.
    void finishWriting(bool durable); // throws tolvar::Error
    void putInPlace(bool durable);    // throws tolvar::Error
    void commit(bool durable) {
        finishWriting(durable);
        putInPlace(durable);
    }
    void discard() noexcept;

private:
    void linkIntoPlace();                          // throws; only where unnamed files exist
    void renameIntoPlace(const std::string& from); // throws
    void copyIntoPlace(bool durable);              // throws

    std::string destination_;
    std::string temporaryName_;  // empty while the content has no name
    bool deleteOnClose_ = false; // the system deletes the temporary file when it closes
    OutputFile file_;
    bool done_ = false;
};

// Removes the files of this program's temporary names in `folder` that a
// crash or a kill left behind and that no run has open any more (Windows;
// elsewhere nothing is done). Never throws.
void RemoveLeftoverTemporaries(const std::string& folder);

struct WholeFileOptions {
    bool durable = true;
    // Where the folder takes no new file but the file in it may be written,
    // rewrite that file in place rather than fail. A crash in the middle then
    // leaves it half written, so only a file that is cheap to lose asks.
    bool rewriteInPlaceWhenFolderIsClosed = false;
};

// Writes `content` as the whole of the file at `path` through a
// ReplacementFile: afterwards the file holds either its old content or the
// new. A missing folder is created. Throws tolvar::Error.
void WriteWholeFile(const std::string& path, std::string_view content, const WholeFileOptions& options = {});

} // namespace tolvar
