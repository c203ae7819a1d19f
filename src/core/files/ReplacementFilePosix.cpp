// ReplacementFile on POSIX systems: an unnamed file (O_TMPFILE) where the
// system has them, a short temporary name otherwise.
#include "files/ReplacementFile.h"

#include "files/FileIONative.h"
#include "files/ReplacementFileNames.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvar {

namespace {

constexpr int TemporaryNameAttempts = 100;

// A symlink at the target is written through, as opening it for writing
// would; a dangling one is replaced itself.
std::string FollowSymlink(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return target;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : target;
}

// An unnamed file in `folder`, or -1 with errno set. The kernel's "no such
// thing here" answers (an old kernel, a file system without unnamed files,
// no /proc to name it through later) leave errno at EOPNOTSUPP.
int OpenUnnamedIn(const std::string& folder) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = native::OpenRetrying(folder.c_str(), O_TMPFILE | O_RDWR, 0666);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
#endif
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
}

void SyncFolder(const std::string& folder) {
    const int fd = native::OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (fd >= 0) {
        (void)::fsync(fd); // best effort: not every file system syncs folders
        ::close(fd);
    }
}

// The replaced file's permission bits, owner and group carry over. Only the
// owner (or root) may hand a file to another user, so a change that is not
// allowed is passed over; the bits are set last, after a change of owner
// would have cleared set-id bits.
void KeepAttributes(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

bool HasOtherNames(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

} // namespace

// Linux writes the new content unnamed, so nothing is left to remove; where
// the short temporary name is used, a crash can leave one.
void RemoveLeftoverTemporaries(const std::string&) {}

bool CanWriteFile(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

ReplacementFile::ReplacementFile(const std::string& target, Naming naming) : destination_(FollowSymlink(target)) {
    struct stat old {};
    const bool replacing = ::stat(destination_.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        ThrowSystemError(FileOperation::Create, target, EISDIR);
    if (replacing && !CanWriteFile(destination_))
        ThrowSystemError(FileOperation::Create, target, errno);

    const std::string folder = FolderOf(destination_);
    int fd = naming == Naming::UnnamedWherePossible ? OpenUnnamedIn(folder) : (errno = EOPNOTSUPP, -1);
    if (fd < 0 && errno != EOPNOTSUPP)
        ThrowSystemError(FileOperation::Create, target, errno);
    for (int attempt = 0; fd < 0; ++attempt) {
        temporaryName_ = TemporaryNameIn(folder);
        fd = native::OpenRetrying(temporaryName_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= TemporaryNameAttempts)) {
            const int err = errno;
            temporaryName_.clear();
            ThrowSystemError(FileOperation::Create, target, err);
        }
    }
    if (replacing)
        KeepAttributes(fd, old);
    file_ = OutputFile::adopt(fd, target);
}

void ReplacementFile::putInPlace(bool durable) {
    if (done_)
        return;
    if (HasOtherNames(destination_)) {
        copyIntoPlace(durable);
        discard();
        return;
    }
    if (temporaryName_.empty()) {
        linkIntoPlace(); // needs the handle open
        done_ = true;
        file_.close();
    } else {
        file_.close();
        renameIntoPlace(temporaryName_);
        done_ = true;
    }
    if (durable)
        SyncFolder(FolderOf(destination_));
}

// An unnamed file gets its name in one step where none is taken; otherwise it
// is named beside the old file first and then renamed over it, which replaces
// the old one in one step too.
void ReplacementFile::linkIntoPlace() {
    const std::string handlePath = "/proc/self/fd/" + std::to_string(file_.handle());
    if (::linkat(AT_FDCWD, handlePath.c_str(), AT_FDCWD, destination_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    if (errno != EEXIST)
        ThrowSystemError(FileOperation::Rename, file_.path(), errno);
    const std::string folder = FolderOf(destination_);
    for (int attempt = 0;; ++attempt) {
        const std::string name = TemporaryNameIn(folder);
        if (::linkat(AT_FDCWD, handlePath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            renameIntoPlace(name);
            return;
        }
        if (errno != EEXIST || attempt >= TemporaryNameAttempts)
            ThrowSystemError(FileOperation::Rename, file_.path(), errno);
    }
}

void ReplacementFile::renameIntoPlace(const std::string& from) {
    if (::rename(from.c_str(), destination_.c_str()) != 0) {
        const int err = errno;
        ::unlink(from.c_str());
        ThrowSystemError(FileOperation::Rename, file_.path(), err);
    }
}

} // namespace tolvar
