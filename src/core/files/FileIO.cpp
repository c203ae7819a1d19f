// The parts of the file layer that are the same on every platform.
#include "files/FileIO.h"

#include "files/FileIONative.h"
#include "files/SystemText.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tolvar {

// Wraps native file calls in owning objects for input, output and locks, and turns the error codes
// they return into thrown errors that carry the path. Those calls return 0 for success and hand
// byte counts back through a reference. A handle equal to InvalidHandle marks an object that owns
// nothing, which is the state that moves and closes leave behind. Output also carries a flag, set
// by a skip or a reservation, that makes closing and syncing first set the file's size to the
// write position. The whole-file helpers read through the input wrapper.
void ThrowSystemError(FileOperation operation, const std::string& path, int systemError) {
    throw Error::fileFailure(operation, path, KindOfSystemError(systemError), systemError);
}

void ThrowFileError(FileOperation operation, const std::string& path, FileErrorKind kind, const std::string& reason) {
    throw Error::fileFailure(operation, path, kind, 0, reason);
}

// ---- InputFile ----

InputFile::~InputFile() {
    close();
}

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, InvalidHandle)), path_(std::move(other.path_)),
      sizeAtOpen_(other.sizeAtOpen_), sparse_(other.sparse_), interruptible_(other.interruptible_),
      sizeIsNominal_(other.sizeIsNominal_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    // Without this check a self-assignment would close the handle and then take back
    // InvalidHandle, losing the open file.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, InvalidHandle);
        path_ = std::move(other.path_);
        sizeAtOpen_ = other.sizeAtOpen_;
        sparse_ = other.sparse_;
        interruptible_ = other.interruptible_;
        sizeIsNominal_ = other.sizeIsNominal_;
    }
    return *this;
}

std::size_t InputFile::read(void* buffer, std::size_t count) {
    std::size_t got = 0;
    if (const int err = native::Read(handle_, buffer, count, got, interruptible_))
        ThrowSystemError(FileOperation::Read, path_, err);
    return got;
}

// Short reads are continued: for 10 bytes at offset 100, a first read of 4 is followed by a
// request for 6 at offset 104. An error part way throws, so the caller gets no count for the bytes
// already placed in the buffer.
std::size_t InputFile::readAt(std::int64_t offset, void* buffer, std::size_t count) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        std::size_t got = 0;
        if (const int err =
                native::ReadAt(handle_, offset + static_cast<std::int64_t>(total), p + total, count - total, got))
            ThrowSystemError(FileOperation::Read, path_, err);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

void InputFile::skip(std::int64_t count) {
    if (const int err = native::MoveBy(handle_, count))
        ThrowSystemError(FileOperation::Read, path_, err);
}

void InputFile::close() {
    if (isOpen())
        (void)native::Close(std::exchange(handle_, InvalidHandle)); // nothing was written, so nothing can be lost
}

// ---- OutputFile ----

OutputFile::OutputFile(NativeHandle handle, std::string path) : handle_(handle), path_(std::move(path)) {}

void OutputFile::writeAt(std::int64_t offset, const void* data, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Pointer, offset and remaining count move together: if 4 of 10 bytes at offset 100 are
    // stored, the next call writes 6 at 104. A count of 0 makes no system call.
    while (count > 0) {
        std::size_t done = 0;
        if (const int err = native::WriteAt(handle_, offset, p, count, done))
            ThrowSystemError(FileOperation::Write, path_, err);
        if (done == 0) // nothing stored and nothing reported: the disk is full
            ThrowFileError(FileOperation::Write, path_, FileErrorKind::DiskFull, "Nothing could be written");
        p += done;
        offset += static_cast<std::int64_t>(done);
        count -= done;
    }
}

OutputFile OutputFile::adopt(NativeHandle handle, const std::string& path) {
    return OutputFile(handle, path);
}

// An error on this close is lost; callers that care call close() first.
OutputFile::~OutputFile() {
    release();
}

// The pending size adjustment moves with the handle, so the new owner settles it and the emptied
// source has nothing left to settle.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, InvalidHandle)), path_(std::move(other.path_)),
      sizeUnsettled_(std::exchange(other.sizeUnsettled_, false)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, InvalidHandle);
        path_ = std::move(other.path_);
        sizeUnsettled_ = std::exchange(other.sizeUnsettled_, false);
    }
    return *this;
}

// The size has to be settled while the handle is still open. Both results are dropped because this
// runs in the destructor and in move assignment, which cannot throw.
void OutputFile::release() noexcept {
    if (isOpen()) {
        (void)trySettleSize(); // gives back reserved room that was not used
        (void)native::Close(handle_);
    }
    handle_ = InvalidHandle;
}

void OutputFile::skip(std::int64_t count) {
    if (const int err = native::MoveBy(handle_, count))
        ThrowSystemError(FileOperation::Write, path_, err);
    // Moving the position alone does not lengthen a file, so a hole at its very end would be
    // missing unless the size is settled later.
    sizeUnsettled_ = true;
}

void OutputFile::reserveWhole(std::int64_t size) {
    if (const int err = native::ReserveRoom(handle_, size))
        ThrowSystemError(FileOperation::Write, path_, err);
    sizeUnsettled_ = true;
}

int OutputFile::trySettleSize() noexcept {
    if (!sizeUnsettled_)
        return 0;
    // On failure the flag stays set, so a later call tries again instead of taking the size as
    // settled.
    if (const int err = native::SetSizeToPosition(handle_))
        return err;
    sizeUnsettled_ = false;
    return 0;
}

void OutputFile::settleSize() {
    if (const int err = trySettleSize())
        ThrowSystemError(FileOperation::Write, path_, err);
}

// The size is settled before the flush so that the flushed file already has its final length.
void OutputFile::sync() {
    settleSize();
    if (const int err = native::Flush(handle_))
        ThrowSystemError(FileOperation::Sync, path_, err);
}

void OutputFile::close() {
    if (!isOpen())
        return;
    if (const int err = trySettleSize()) {
        // The handle is closed before throwing, so a failed close() still leaves the object
        // closed, and the first error is the one reported.
        release();
        ThrowSystemError(FileOperation::Write, path_, err);
    }
    // The handle is given up before the result is known, so the destructor cannot close it a
    // second time after a throw.
    if (const int err = native::Close(std::exchange(handle_, InvalidHandle)))
        ThrowSystemError(FileOperation::Close, path_, err);
}

// ---- FileLock ----

FileLock::~FileLock() {
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, InvalidHandle)), created_(other.created_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, InvalidHandle);
        created_ = other.created_;
    }
    return *this;
}

namespace {

FileLock::LockTakenHook lockTakenHook = nullptr;

// A file that keeps being replaced under the lock is another run at work.
constexpr int LockAttempts = 20;

} // namespace

void FileLock::setLockTakenHook(LockTakenHook hook) {
    lockTakenHook = hook;
}

std::optional<FileLock> FileLock::acquire(const std::string& path, std::chrono::milliseconds wait, Missing missing) {
    // One deadline covers all attempts: with a wait of 500 ms and 200 ms spent on the first, the
    // second may wait 300 ms. Once it has passed, the wait is clamped to 0 rather than going
    // negative.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto lock = lockOnce(path, std::max(left, std::chrono::milliseconds(0)), missing);
        // Nothing means the lock was not obtained, while a lock that holds no handle means the
        // file was skipped; neither leaves a file to check against the path.
        if (!lock || !lock->holds())
            return lock;
        if (lockTakenHook)
            lockTakenHook(path);
        // A lock on a file no longer at the path is released at the end of this pass, before the
        // next attempt opens the path again.
        if (lock->stillAt(path))
            return lock;
    }
    return std::nullopt;
}

bool FileLock::stillAt(const std::string& path) const {
    FileIdentity held;
    // An empty identity never equals a held one, so a deleted file counts as moved away, as does a
    // handle whose identity cannot be read.
    return native::IdentityOfHandle(handle_, held) == 0 && IdentityOf(path) == held;
}

void FileLock::release() noexcept {
    if (holds())
        (void)native::Close(std::exchange(handle_, InvalidHandle)); // closing lets go of the lock
}

// ---- Whole files ----

bool SameFile(const std::string& a, const std::string& b) {
    const auto identity = IdentityOf(a);
    // Two empty results would compare equal, so the first is tested to keep two missing paths from
    // counting as one file.
    return identity && identity == IdentityOf(b);
}

std::optional<std::string> ReadFileUpTo(const std::string& path, std::int64_t limit) {
    InputFile file(path);
    if (file.sizeAtOpen() > limit)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    while (const std::size_t got = file.read(buffer, sizeof buffer)) {
        // Checked before appending, so the content never exceeds the limit: with a limit of
        // 100000, a second full buffer would make 131072 and ends the read with nothing.
        if (static_cast<std::int64_t>(content.size() + got) > limit) // it grew while being read
            return std::nullopt;
        content.append(buffer, got);
    }
    return content;
}

std::string ReadWholeFile(const std::string& path) {
    InputFile file(path);
    std::string content;
    char buffer[65536];
    while (const std::size_t got = file.read(buffer, sizeof buffer))
        content.append(buffer, got);
    return content;
}

} // namespace tolvar

namespace tolvar {

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error code overloads keep iteration failures from throwing; an error at the open gives
    // an empty list, and one on a later step ends the loop with the names gathered so far.
    for (std::filesystem::directory_iterator it(FsPath(folder.empty() ? "." : folder), error), end; !error && it != end;
         it.increment(error))
        names.push_back(PathText(it->path().filename()));
    return names;
}

} // namespace tolvar
