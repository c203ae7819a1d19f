// The file layer on POSIX systems.
#include "Error.h"
#include "files/FileIO.h"
#include "files/FileIONative.h"
#include "text/Messages.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#include <unistd.h>
#include <utility>

namespace tolvar {

namespace {

// Only regular files are byte streams with a size here: a folder is refused
// as the platform's file open refuses it, and a pipe or socket would block
// the run or has no size.
bool IsRegular(const struct stat& st) {
    return S_ISREG(st.st_mode);
}

// The kernel's own file systems make up their files as they are read: the
// files of /proc say 0 bytes and hold some, those of /sys say 4096 and hold
// fewer. Every other file is read up to its size.
bool OnKernelFileSystem(int fd) {
#ifdef __linux__
    constexpr unsigned long KernelFileSystems[] = {
        0x9fa0,     // proc
        0x62656572, // sysfs
        0x64626720, // debugfs
        0x74726163, // tracefs
        0x73636673, // securityfs
    };
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    for (const unsigned long type : KernelFileSystems)
        if (static_cast<unsigned long>(fs.f_type) == type)
            return true;
#endif
    (void)fd;
    return false;
}

} // namespace

// A folder where a file should be counts as access denied, as the platform's
// own file functions report it.
FileErrorKind KindOfSystemError(int err) {
    switch (err) {
    case ENOENT: return FileErrorKind::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return FileErrorKind::InvalidFilename;
    case EMFILE:
    case ENFILE: return FileErrorKind::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return FileErrorKind::AccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileErrorKind::DiskFull;
    default: return FileErrorKind::Other;
    }
}

std::string SystemErrorText(int systemError) {
    return std::strerror(systemError);
}

// ---- InputFile ----

InputFile::InputFile(const std::string& path) {
    // Non-blocking, so that a named pipe cannot hang the open; for a regular
    // file the flag changes nothing, so it stays.
    const int fd = native::OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        ThrowSystemError(FileOperation::Open, path, errno);
    *this = adopt(fd, path);
}

InputFile InputFile::adopt(NativeHandle handle, const std::string& path) {
    InputFile file;
    file.handle_ = handle;
    file.path_ = path;
    struct stat st {};
    if (::fstat(handle, &st) != 0)
        ThrowSystemError(FileOperation::Open, path, errno);
    if (!IsRegular(st))
        ThrowFileError(FileOperation::Open, path, FileErrorKind::AccessDenied,
                       S_ISDIR(st.st_mode) ? messages::IsAFolderReason : messages::NotARegularFileReason);
    file.sizeAtOpen_ = static_cast<std::int64_t>(st.st_size);
    file.sparse_ = static_cast<std::int64_t>(st.st_blocks) * 512 < file.sizeAtOpen_;
    file.sizeIsNominal_ = OnKernelFileSystem(handle);
    return file;
}

InputFile InputFile::standardInput() {
    InputFile file;
    const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        ThrowSystemError(FileOperation::Open, StandardInputName, errno);
    file.handle_ = fd;
    file.path_ = StandardInputName;
    file.sizeAtOpen_ = -1;
    file.interruptible_ = true;
    return file;
}

std::int64_t InputFile::size() const {
    struct stat st {};
    if (::fstat(handle_, &st) != 0)
        ThrowSystemError(FileOperation::Read, path_, errno);
    return static_cast<std::int64_t>(st.st_size);
}

InputFile::Extent InputFile::extentAt(std::int64_t offset) {
    Extent extent;
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
    const off_t data = ::lseek(handle_, static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0) {
        // No data from `offset` on: a hole up to the end, unless that is the end.
        if (errno == ENXIO) {
            const std::int64_t end = size();
            if (end > offset)
                extent = {true, end - offset};
        }
    } else if (data > offset) {
        extent = {true, static_cast<std::int64_t>(data) - offset};
    } else {
        const off_t hole = ::lseek(handle_, static_cast<off_t>(offset), SEEK_HOLE);
        if (hole > data)
            extent = {false, static_cast<std::int64_t>(hole) - offset};
    }
    if (::lseek(handle_, static_cast<off_t>(offset), SEEK_SET) < 0)
        ThrowSystemError(FileOperation::Read, path_, errno);
#else
    (void)offset;
#endif
    return extent;
}

void InputFile::adviseSequential() {
#ifdef POSIX_FADV_SEQUENTIAL
    (void)::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

// ---- OutputFile ----

OutputFile::OutputFile(const std::string& path, Mode mode) : path_(path) {
    const int flags =
        mode == Mode::Overwrite ? O_WRONLY : O_WRONLY | O_CREAT | (mode == Mode::CreateNew ? O_EXCL : O_TRUNC);
    const int fd = native::OpenRetrying(path.c_str(), flags, 0666);
    if (fd < 0)
        ThrowSystemError(FileOperation::Create, path, errno);
    handle_ = fd;
}

OutputFile OutputFile::standardOutput() {
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        ThrowSystemError(FileOperation::Create, StandardOutputName, errno);
    return adopt(fd, StandardOutputName);
}

bool IsBrokenPipe(int systemError) {
    return systemError == EPIPE;
}

void OutputFile::write(const void* data, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        const std::size_t ask = count > static_cast<std::size_t>(SSIZE_MAX) ? SSIZE_MAX : count;
        const ssize_t n = ::write(handle_, p, ask);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowSystemError(FileOperation::Write, path_, errno);
        }
        if (n == 0) // a write that stores nothing and reports nothing: the disk is full
            ThrowFileError(FileOperation::Write, path_, FileErrorKind::DiskFull, messages::NothingWrittenReason);
        p += n;
        count -= static_cast<std::size_t>(n);
    }
}

#ifdef __linux__
namespace {

// ext2/3/4 (one magic number for all three) allocate a reserved stretch in one
// go faster than they set aside delayed blocks page by page as writes come: a
// 1 GiB split ran about 20% faster, a join about 8%. XFS already preallocates
// past the end on its own and ran slower with a reservation, and copy-on-write
// file systems never write into the reserved blocks at all; so only ext* is
// asked.
constexpr unsigned long ExtSuperMagic = 0xEF53;

bool ReservingPays(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && static_cast<unsigned long>(fs.f_type) == ExtSuperMagic;
}

} // namespace
#endif

bool OutputFile::reserve(std::int64_t bytes) {
#ifdef __linux__
    if (bytes <= 0 || !ReservingPays(handle_))
        return false;
    const off_t at = ::lseek(handle_, 0, SEEK_CUR);
    // The size stays what was written, so a run killed halfway leaves no
    // chunk that looks complete but ends in zeros. Linux's fallocate only:
    // posix_fallocate writes zeros where the file system cannot reserve,
    // which would write everything twice.
    if (at < 0 || ::fallocate(handle_, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(bytes)) != 0)
        return false;
    sizeUnsettled_ = true;
    return true;
#else
    (void)bytes;
    return false;
#endif
}

// ---- Handle operations ----

namespace native {

int OpenRetrying(const char* path, int flags, mode_t mode) noexcept {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Delayed write errors (NFS, quota) surface at close; EINTR still closed it.
int Close(int fd) noexcept {
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

int Flush(int fd) noexcept {
    return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0;
}

namespace {

// Runs one read or write again while a signal interrupts it (unless the caller
// wants the interruption): the bytes it moved in `done`, or its error.
template <typename Transfer>
int TransferRetrying(Transfer transfer, std::size_t& done, bool interruptible = false) noexcept {
    for (;;) {
        const ssize_t n = transfer();
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR || interruptible)
            return errno;
    }
}

} // namespace

int Read(int fd, void* buffer, std::size_t count, std::size_t& got, bool interruptible) noexcept {
    return TransferRetrying([&] { return ::read(fd, buffer, count); }, got, interruptible);
}

int ReadAt(int fd, std::int64_t offset, void* buffer, std::size_t count, std::size_t& done) noexcept {
    return TransferRetrying(
        [&] { return ::pread(fd, buffer, std::min<std::size_t>(count, SSIZE_MAX), static_cast<off_t>(offset)); }, done);
}

int WriteAt(int fd, std::int64_t offset, const void* data, std::size_t count, std::size_t& done) noexcept {
    return TransferRetrying(
        [&] { return ::pwrite(fd, data, std::min<std::size_t>(count, SSIZE_MAX), static_cast<off_t>(offset)); }, done);
}

int MoveBy(int fd, std::int64_t count) noexcept {
    return ::lseek(fd, static_cast<off_t>(count), SEEK_CUR) < 0 ? errno : 0;
}

int Rewind(int fd) noexcept {
    return ::lseek(fd, 0, SEEK_SET) < 0 ? errno : 0;
}

int SizeOf(int fd, std::int64_t& size) noexcept {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    size = static_cast<std::int64_t>(st.st_size);
    return 0;
}

// The blocks the file has count towards its new size; only the rest must be
// free. A file system without fallocate (or one that would write zeros for
// it) gets the free-space check.
int ReserveRoom(int fd, std::int64_t size) noexcept {
    if (size <= 0)
        return 0;
#ifdef __linux__
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
#endif
    struct stat st {};
    struct statvfs fs {};
    if (::fstat(fd, &st) != 0 || ::fstatvfs(fd, &fs) != 0)
        return errno;
    const std::int64_t held = static_cast<std::int64_t>(st.st_blocks) * 512;
    const std::int64_t free = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
    return size - held > free ? ENOSPC : 0;
}

// ftruncate gives back reserved room past the new size even where the size
// does not change.
int SetSizeToPosition(int fd) noexcept {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 || ::ftruncate(fd, at) != 0 ? errno : 0;
}

} // namespace native

// ---- Kernel-side copy ----

namespace {

// The kernel copy reports one error for both files: room and size limits
// concern the output, everything else the input being read.
[[noreturn]] void ThrowCopyError(const InputFile& input, const OutputFile& output, int err) {
    const bool outputFull = err == ENOSPC || err == EFBIG
#ifdef EDQUOT
                            || err == EDQUOT
#endif
        ;
    if (outputFull)
        ThrowSystemError(FileOperation::Write, output.path(), err);
    ThrowSystemError(FileOperation::Read, input.path(), err);
}

} // namespace

std::optional<std::size_t> KernelCopy(InputFile& input, OutputFile& output, std::size_t count) {
#ifdef __linux__
    for (;;) {
        const ssize_t n = ::copy_file_range(input.handle(), nullptr, output.handle(), nullptr, count, 0);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        switch (errno) {
        case EINTR: continue;
        // No kernel copy between these files (old kernel, different file
        // systems, special files): the caller reads and writes instead.
        case ENOSYS:
        case EXDEV:
        case EINVAL:
        case EOPNOTSUPP:
        case EBADF:
        case ETXTBSY:
        case EPERM: return std::nullopt;
        default: ThrowCopyError(input, output, errno);
        }
    }
#else
    (void)input;
    (void)output;
    (void)count;
    return std::nullopt;
#endif
}

// ---- Whole-file operations ----

std::int64_t ProbeFileSize(const std::string& path) {
    const int fd = native::OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    std::int64_t size = -1;
    if (::fstat(fd, &st) == 0 && IsRegular(st))
        size = static_cast<std::int64_t>(st.st_size);
    ::close(fd);
    return size;
}

std::optional<std::int64_t> ListedFileSize(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    return IsRegular(st) ? static_cast<std::int64_t>(st.st_size) : -1;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path), ec);
    return DirectoryExists(path);
}

namespace {

FileIdentity IdentityOfStat(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return IdentityOfStat(st);
}

FileIdentity InputFile::identity() const {
    struct stat st {};
    if (::fstat(handle_, &st) != 0)
        ThrowSystemError(FileOperation::Read, path_, errno);
    return IdentityOfStat(st);
}

int native::IdentityOfHandle(int fd, FileIdentity& identity) noexcept {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    identity = IdentityOfStat(st);
    return 0;
}

std::optional<FileLock> FileLock::lockOnce(const std::string& path, std::chrono::milliseconds wait, Missing missing) {
    FileLock lock;
    int fd = native::OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0 && errno == EACCES) // a file the user may write but not read
        fd = native::OpenRetrying(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT && missing == Missing::Create) {
        fd = native::OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        lock.created_ = fd >= 0;
        if (fd < 0 && errno == EEXIST) // another run was quicker
            fd = native::OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK);
        else if (fd < 0)
            return lock; // the run's own write fails next, with its own error
    }
    if (fd < 0)
        return lock; // nothing to lock: the run's own open of the file reports why
    lock.handle_ = fd;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (errno == ENOLCK || errno == EOPNOTSUPP)
                return lock; // a file system without locks: nothing to coordinate with
            ThrowSystemError(FileOperation::Lock, path, errno);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt; // the holder writes the file we may have created

        ::usleep(20 * 1000);
    }
    return lock;
}

bool DeleteFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool SameNameOnDisk(std::string_view a, std::string_view b) {
    return a == b;
}

std::string NameOnDisk(const std::string& path) {
    return path;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return path;
    std::error_code ec;
    auto abs = std::filesystem::absolute(std::filesystem::path(path), ec);
    return ec ? path : abs.string();
}

} // namespace tolvar
