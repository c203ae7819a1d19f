// The parts of the file layer that are the same on every platform.
#include "files/FileIO.h"

#include "files/FileIONative.h"

#include <utility>

namespace tolvar {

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
      sizeAtOpen_(other.sizeAtOpen_), sparse_(other.sparse_), interruptible_(other.interruptible_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, InvalidHandle);
        path_ = std::move(other.path_);
        sizeAtOpen_ = other.sizeAtOpen_;
        sparse_ = other.sparse_;
        interruptible_ = other.interruptible_;
    }
    return *this;
}

std::size_t InputFile::read(void* buffer, std::size_t count) {
    std::size_t got = 0;
    if (const int err = native::Read(handle_, buffer, count, got, interruptible_))
        ThrowSystemError(FileOperation::Read, path_, err);
    return got;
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

OutputFile OutputFile::adopt(NativeHandle handle, const std::string& path) {
    return OutputFile(handle, path);
}

// An error on this close is lost; callers that care call close() first.
OutputFile::~OutputFile() {
    release();
}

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
    sizeUnsettled_ = true;
}

int OutputFile::trySettleSize() noexcept {
    if (!sizeUnsettled_)
        return 0;
    if (const int err = native::SetSizeToPosition(handle_))
        return err;
    sizeUnsettled_ = false;
    return 0;
}

void OutputFile::settleSize() {
    if (const int err = trySettleSize())
        ThrowSystemError(FileOperation::Write, path_, err);
}

void OutputFile::sync() {
    settleSize();
    if (const int err = native::Flush(handle_))
        ThrowSystemError(FileOperation::Sync, path_, err);
}

void OutputFile::close() {
    if (!isOpen())
        return;
    if (const int err = trySettleSize()) {
        release();
        ThrowSystemError(FileOperation::Write, path_, err);
    }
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

void FileLock::release() noexcept {
    if (holds())
        (void)native::Close(std::exchange(handle_, InvalidHandle)); // closing lets go of the lock
}

// ---- Whole files ----

bool SameFile(const std::string& a, const std::string& b) {
    const auto identity = IdentityOf(a);
    return identity && identity == IdentityOf(b);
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
