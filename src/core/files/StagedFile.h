#pragma once

#include "files/FileIO.h"

#include <string>

namespace tolvar {

// A file of a set that must appear whole or not at all (the chunks of a
// split): written under a staging name beside its own, its name with a "~"
// for its last dot ("big.zip~001" for "big.zip.001"), and given its name only
// by putInPlace(), once the
// whole set is written. The staging name is fixed, so that the next run on the
// same files finds what a killed run left behind; a run must hold the lock of
// its series (RunLocks) while it stages, and an existing file at the staging
// name is then such a leftover, and is written over.
//
// What is on disk after each outcome:
// - putInPlace(): the file under its name, replacing a file there (which
//   keeps no permission or link of its own: the new file is a new one).
// - discard(), the destructor before putInPlace(), or a failed putInPlace():
//   nothing at the staging name, and the name as it was.
// - the process killed: on Windows nothing, as the system deletes a staged
//   file when its last handle closes; elsewhere the file at its staging name,
//   until RemoveStagedLeftovers() of a later run.
class StagedFile {
public:
    explicit StagedFile(const std::string& target); // throws tolvar::Error; its errors name the target
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::string& target() const { return target_; }
    bool placed() const { return placed_; }
    OutputFile& file() { return file_; }
    // The content is complete. Closes the file where the system keeps a
    // closed one; on Windows it stays open, as closing it would delete it.
    void finishWriting(); // throws
    void putInPlace();    // throws
    void discard() noexcept;

    // The staging name of `target`.
    static std::string stagingNameOf(const std::string& target);

private:
    void clearDeleteOnClose(); // Windows only; throws

    std::string target_;
    std::string staging_;
    OutputFile file_;
    bool placed_ = false;
    bool discarded_ = false;
};

} // namespace tolvar
