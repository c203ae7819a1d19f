// The parts of the file layer that are the same on every platform.
#include "FileIO.h"
#include "Error.h"
#include "FileIONative.h"

#include <utility>

namespace tolvar {

std::string FileErrorText(int code) {
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

void ThrowFileError(int code) {
    throw Error(FileErrorText(code), code);
}

// ---- InputFile ----

InputFile::~InputFile() {
    close();
}

// The source is left marked closed, so its destructor won't close the handle that now belongs to
// this object.
InputFile::InputFile(InputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, InvalidHandle)), open_(std::exchange(other.open_, false)),
      sizeAtOpen_(other.sizeAtOpen_), sparse_(other.sparse_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        // The handle held so far is closed before it is overwritten, or it would leak. The
        // self-check above keeps an object from closing the handle it is about to take.
        close();
        handle_ = std::exchange(other.handle_, InvalidHandle);
        open_ = std::exchange(other.open_, false);
        sizeAtOpen_ = other.sizeAtOpen_;
        sparse_ = other.sparse_;
    }
    return *this;
}

bool InputFile::isOpen() const {
    return open_;
}

void InputFile::skip(std::int64_t count) {
    if (const int err = native::MoveBy(handle_, count))
        ThrowSystemError(err);
}

void InputFile::close() {
    if (open_) {
        (void)native::Close(handle_); // nothing was written, so nothing can be lost here
        open_ = false;
        handle_ = InvalidHandle;
    }
}

// ---- OutputFile ----

// An error on this close is lost; callers that care call close() first.
OutputFile::~OutputFile() {
    release();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, InvalidHandle)), open_(std::exchange(other.open_, false)),
      sizeUnsettled_(std::exchange(other.sizeUnsettled_, false)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        // Uses release() because close() can throw, which this noexcept operator must not; an
        // error on the old file is therefore lost.
        release();
        handle_ = std::exchange(other.handle_, InvalidHandle);
        open_ = std::exchange(other.open_, false);
        sizeUnsettled_ = std::exchange(other.sizeUnsettled_, false);
    }
    return *this;
}

bool OutputFile::isOpen() const {
    return open_;
}

void OutputFile::release() noexcept {
    if (open_) {
        (void)settleSize(); // gives back reserved room that was not used
        (void)native::Close(handle_);
    }
    open_ = false;
    handle_ = InvalidHandle;
}

void OutputFile::skip(std::int64_t count) {
    if (const int err = native::MoveBy(handle_, count))
        ThrowSystemError(err);
    // Moving past the end does not lengthen a file by itself. After 10 bytes written and a skip of
    // 90, settleSize() has to set the size to 100, or the trailing gap would be missing.
    sizeUnsettled_ = true;
}

int OutputFile::settleSize() noexcept {
    if (!sizeUnsettled_)
        return 0;
    // On failure the flag stays set, so a later call tries again.
    if (const int err = native::SetSizeToPosition(handle_))
        return err;
    sizeUnsettled_ = false;
    return 0;
}

void OutputFile::sync() {
    // The size is settled before the flush, so that the flush covers the final length too.
    if (const int err = settleSize())
        ThrowSystemError(err);
    if (const int err = native::Flush(handle_))
        ThrowSystemError(err);
}

void OutputFile::close() {
    if (!open_)
        return;
    if (const int err = settleSize()) {
        // Closes the handle even though the size could not be set; the error from the first
        // attempt is the one thrown.
        release();
        ThrowSystemError(err);
    }
    // Marked closed before the native close, so that after a failure the destructor does not close
    // the same handle again.
    open_ = false;
    if (const int err = native::Close(std::exchange(handle_, InvalidHandle)))
        ThrowSystemError(err);
}

} // namespace tolvar
