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
//   content is complete, so a failure before leaves it as it was. With
//   `durable`, the content and the new name are on disk before commit()
//   returns. On Windows the new content is renamed over the target: it gets
//   the permissions of a new file in that folder, and a symbolic link there
//   is replaced rather than followed; hard links are handled as above.
// - discard(), the destructor without a commit, or a failed commit: the
//   target is exactly as it was and nothing else remains. On Linux the new
//   content never had a name, so even a crash or a kill leaves nothing and
//   the system frees its room; elsewhere it has a short temporary name,
//   ".tolvar-XXXXXX.tmp", that a crash can leave behind and that matches no
//   chunk series.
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
    std::string temporaryName_; // empty while the content has no name
    OutputFile file_;
    bool done_ = false;
};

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
