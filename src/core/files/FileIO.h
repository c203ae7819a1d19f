#pragma once

#include "Error.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// The kind a system error code counts as (errno on POSIX, GetLastError() on
// Windows): the codes users know from the platform's messages where one
// fits, Other for the rest.
FileErrorKind KindOfSystemError(int systemError);
// Did a write fail because the reading end of a pipe or socket was closed?
bool IsBrokenPipe(int systemError);
// How the standard streams are named in errors.
inline constexpr const char* StandardInputName = "standard input";
inline constexpr const char* StandardOutputName = "standard output";

// Throws the error of a failed system call on `path`.
[[noreturn]] void ThrowSystemError(FileOperation operation, const std::string& path, int systemError);
// Throws a failure that the system did not report as an error (a read that
// came back short, a write that stored nothing), saying why in `reason`.
[[noreturn]] void ThrowFileError(FileOperation operation, const std::string& path, FileErrorKind kind,
                                 const std::string& reason = {});

// The platform's native file handle, wrapped so that it closes itself.
#ifdef _WIN32
using NativeHandle = void*;
inline constexpr NativeHandle InvalidHandle = nullptr;
#else
using NativeHandle = int;
inline constexpr NativeHandle InvalidHandle = -1;
#endif

// What identifies a file whatever path leads to it: device and inode on
// POSIX, volume and file index on Windows. Two paths with one identity are
// one file (through a symlink, a hard link or another spelling).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`, links followed; nothing when no file
// is there.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// An existing file opened for reading only, while other programs may still
// read and write it. Only regular files open: a folder, a pipe or a device has
// no size to split by, or would block the run.
class InputFile {
public:
    InputFile() = default;
    explicit InputFile(const std::string& path); // throws tolvar::Error
    // Takes over a handle open for reading, its errors reported under `path`;
    // closes it and throws when it is no regular file.
    static InputFile adopt(NativeHandle handle, const std::string& path); // throws
    // The process's standard input, whatever it is (a pipe, a terminal, a
    // socket, a file), read from where it stands. Its size is not known
    // (sizeAtOpen() is -1). A signal that interrupts a wait for input fails
    // the read, so that a cancel is not held up until more input arrives.
    static InputFile standardInput(); // throws
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return handle_ != InvalidHandle; }
    const std::string& path() const { return path_; }
    std::int64_t size() const; // throws
    // True when, at the open, the file system stored fewer bytes than the
    // size (holes), where a kernel-side copy fills every hole page by page and
    // is far slower than reading the zeros.
    bool isSparse() const { return sparse_; }
    // The size when the file was opened (size() asks again); -1 for a stream.
    std::int64_t sizeAtOpen() const { return sizeAtOpen_; }
    bool isStream() const { return sizeAtOpen_ < 0; }
    // A file of one of the kernel's own file systems (/proc, /sys): its size
    // does not say how many bytes it gives, which only its end tells.
    bool sizeIsNominal() const { return sizeIsNominal_; }
    // Reads up to `count` bytes; returns the bytes read, 0 at the end.
    std::size_t read(void* buffer, std::size_t count); // throws
    // Reads up to `count` bytes at `offset`, leaving the read position where
    // it was; fewer only at the end of the file.
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t count); // throws
    // Moves the read position `count` bytes on, without reading them.
    void skip(std::int64_t count); // throws
    // The stretch of the file that starts at `offset`: a hole (reads as zeros,
    // nothing stored) or stored data, and how many bytes it runs. A length of
    // 0 means the system cannot tell: read it as data. The read position is
    // moved to `offset`.
    struct Extent {
        bool hole = false;
        std::int64_t length = 0;
    };
    Extent extentAt(std::int64_t offset); // throws
    // Advice that the file will be read once, front to back.
    void adviseSequential();
    NativeHandle handle() const { return handle_; }
    FileIdentity identity() const; // throws
    void close();

private:
    NativeHandle handle_ = InvalidHandle;
    std::string path_;
    std::int64_t sizeAtOpen_ = 0;
    bool sparse_ = false;
    bool interruptible_ = false;
    bool sizeIsNominal_ = false;
};

// A file opened for writing while others may read and write it: created
// anew (an existing one is replaced), or adopted from a handle that the file
// layer opened (see ReplacementFile). Errors name `path`.
class OutputFile {
public:
    // CreateNew fails if the name exists; Overwrite opens an existing file
    // without cutting it short, to be written over from its start.
    enum class Mode { Replace, CreateNew, Overwrite };
    OutputFile() = default;
    explicit OutputFile(const std::string& path, Mode mode = Mode::Replace); // throws
    // Takes over an open handle; its errors are reported under `path`.
    static OutputFile adopt(NativeHandle handle, const std::string& path);
    // The process's standard output, written from where it stands.
    static OutputFile standardOutput(); // throws
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return handle_ != InvalidHandle; }
    const std::string& path() const { return path_; }
    // Writes all `count` bytes: a short write is continued until everything is
    // stored or the system reports an error; a write that stores nothing counts
    // as a full disk.
    void write(const void* data, std::size_t count); // throws
    // Writes all `count` bytes at `offset`, leaving the write position where
    // it was (a packet whose header is known only after its body).
    void writeAt(std::int64_t offset, const void* data, std::size_t count); // throws
    // Asks the file system to allocate the next `bytes` bytes from the write
    // position in one go, rather than block by block as the writes arrive.
    // The size stays what was written; close(), sync() and the destructor give
    // back the room that was not used. False, with nothing changed, where the
    // file system cannot reserve room or would not gain from it.
    bool reserve(std::int64_t bytes);
    // Makes sure, before anything is written, that the file can hold `size`
    // bytes from its start: the room is allocated where the file system can
    // do that without changing the size (fallocate, the allocation size on
    // Windows), and the free space is checked where it cannot. Throws a full
    // disk when there is not room enough. The size becomes the write position
    // at close(), so a shorter content cuts the file to its length.
    void reserveWhole(std::int64_t size); // throws
    // Moves the write position `count` bytes on, leaving a hole that reads as
    // zeros and, where the file system allows, takes no space.
    void skip(std::int64_t count); // throws
    // Sets the size to the write position (after a reservation or a skip).
    void settleSize(); // throws
    // Makes what was written durable on disk.
    void sync(); // throws
    NativeHandle handle() const { return handle_; }
    void close(); // throws when the close reports an error

private:
    OutputFile(NativeHandle handle, std::string path);
    // Closes the handle where an error could no longer be reported.
    void release() noexcept;
    // settleSize() without throwing: the system's error code, 0 on success.
    int trySettleSize() noexcept;

    NativeHandle handle_ = InvalidHandle;
    std::string path_;
    // Room may be reserved past the write position, or a hole skipped at
    // the end.
    bool sizeUnsettled_ = false;
};

// An advisory lock that one run of the program holds on a file for as long
// as the object lives, so that a second run on the same files sees it and
// refuses. It does not hinder programs that do not ask (a copy, cat), and the
// system lets go of it when the process ends, however it ends.
class FileLock {
public:
    enum class Missing { Skip, Create };
    // Locks the file at `path`, waiting up to `wait` while another run holds
    // it. The lock is on the file that is at `path` once it is taken: a run
    // that waited for another one, which deleted or replaced the file before
    // it let go, tries again on the file there now. A missing file is skipped (the lock then holds nothing), or created
    // empty with Missing::Create for a file about to be written anyway; a file
    // that cannot be opened is skipped too, as the run's own use of it will
    // fail with the reason. Nothing when another run still holds the file.
    static std::optional<FileLock> acquire(const std::string& path, std::chrono::milliseconds wait, Missing missing);
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool holds() const { return handle_ != InvalidHandle; }
    // True when acquire() created the file it locked.
    bool createdFile() const { return created_; }

    // Called right after a lock is taken and before acquire() checks that the
    // file is still the one at its path; lets a test delete or replace it in
    // that window, as another run could. Null (the default) calls nothing.
    using LockTakenHook = void (*)(const std::string& path);
    static void setLockTakenHook(LockTakenHook hook);

private:
    // One attempt: the file opened (or created) and locked, as acquire() says.
    static std::optional<FileLock> lockOnce(const std::string& path, std::chrono::milliseconds wait, Missing missing);
    // The file this lock holds is still the one at `path`, not one deleted or
    // renamed away meanwhile.
    bool stillAt(const std::string& path) const;
    void release() noexcept;
    NativeHandle handle_ = InvalidHandle;
    bool created_ = false;
};

// Copies up to `count` bytes from the input's read position to the output's
// write position inside the kernel (no copy through user space; a reflink
// where the file system shares blocks), moving both positions on. Returns the
// bytes copied, 0 at the input's end, or nothing when the system cannot copy
// between these two files this way (the caller then reads and writes).
std::optional<std::size_t> KernelCopy(InputFile& input, OutputFile& output, std::size_t count); // throws

// The size of an existing file in bytes, or -1 when it cannot be opened or its
// size cannot be read. Never throws.
std::int64_t ProbeFileSize(const std::string& path);

// The whole content of the regular file at `path`. Throws tolvar::Error when
// it is missing, is no regular file, or cannot be read.
std::string ReadWholeFile(const std::string& path);

// The whole content of the regular file at `path` when it holds at most
// `limit` bytes; nothing, without reading it, when it holds more. Throws
// tolvar::Error as ReadWholeFile does.
std::optional<std::string> ReadFileUpTo(const std::string& path, std::int64_t limit);

// Do two file names (no folders) name one file in a folder? Byte for byte on
// POSIX; on Windows without regard to case, as its file systems compare them.
bool SameNameOnDisk(std::string_view a, std::string_view b);
// `path` with its last part spelled as the folder lists it (on Windows, where
// "DATA.BIN.001" finds "Data.bin.001"); unchanged where no file is there and
// on POSIX, where a name has one spelling.
std::string NameOnDisk(const std::string& path);

// The size the folder lists for the file at `path`, without opening it:
// nothing when no file (a folder counts as none) is there, -1 when the file
// is no regular one (a pipe, a device).
std::optional<std::int64_t> ListedFileSize(const std::string& path);

// The names of the entries of `folder` ("" is the current folder), in no
// order; none when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

// A file (not a folder) exists under `path`.
bool FileExists(const std::string& path);
// A folder exists under `path`.
bool DirectoryExists(const std::string& path);
// The current user may write the existing file at `path`.
bool CanWriteFile(const std::string& path);
// Creates the folder and all its missing parents; true when it exists after.
bool ForceDirectories(const std::string& path);
// Do both paths name one existing file, also through links or different
// spellings of the same folder?
bool SameFile(const std::string& a, const std::string& b);
// Deletes a file; false when it could not be deleted.
bool DeleteFile(const std::string& path);
// An absolute form of `path` (relative to the current folder), unchanged
// when it already is absolute.
std::string AbsolutePath(const std::string& path);

} // namespace tolvar
