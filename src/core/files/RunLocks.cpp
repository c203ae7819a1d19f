/*
 * Turns a timed wait for a file lock into a held lock, moved out to the caller, or a thrown error;
 * the two public functions differ only in how they treat a missing file.
 */
#include "files/RunLocks.h"

#include "Error.h"
#include "text/Messages.h"

namespace tolvar {

namespace {

FileLock Lock(const std::string& path, FileLock::Missing missing) {
    auto lock = FileLock::acquire(path, RunLockWait, missing);
    if (!lock)
        throw Error(messages::SeriesInUse(path));
    return std::move(*lock);
}

} // namespace

FileLock LockForWriting(const std::string& path) {
    return Lock(path, FileLock::Missing::Create);
}

FileLock LockForReading(const std::string& path) {
    return Lock(path, FileLock::Missing::Skip);
}

} // namespace tolvar
