#include "files/RunLocks.h"

#include "Error.h"

namespace tolvar {

namespace {

FileLock Lock(const std::string& path, FileLock::Missing missing) {
    auto lock = FileLock::acquire(path, RunLockWait, missing);
    if (!lock)
        throw Error("Another split or join is using \"" + path + "\". Try again when it has finished.");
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
