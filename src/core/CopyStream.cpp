#include "CopyStream.h"

#include <algorithm>
#include <new>

namespace tolvar {

namespace {

// Page alignment lets the kernel move whole pages between the cache and the
// buffer.
constexpr std::align_val_t BufferAlignment{4096};

unsigned char* AllocateBuffer(std::size_t bytes) {
    return static_cast<unsigned char*>(::operator new[](bytes, BufferAlignment));
}

void FreeBuffer(unsigned char* p) { ::operator delete[](p, BufferAlignment); }

} // namespace

CopyStream::CopyStream(std::size_t spanBytes)
    : span_(std::max<std::size_t>(spanBytes, 4096)), buffer_(AllocateBuffer(span_), &FreeBuffer) {}

CopyStream::~CopyStream() = default;

void CopyStream::setInput(InputFile* input) {
    // Bytes taken from the previous input belong to the current output.
    finishOutput();
    input_ = input;
    readPos_ = filled_ = flushed_ = 0;
    inputPos_ = 0;
}

void CopyStream::setOutput(OutputFile* output) {
    flushed_ = readPos_;
    output_ = output;
}

std::size_t CopyStream::transfer(std::size_t want) {
    if (readPos_ == filled_ && refill() == 0)
        return 0;
    const std::size_t n = std::min(want, filled_ - readPos_);
    readPos_ += n;
    inputPos_ += static_cast<std::int64_t>(n);
    return n;
}

void CopyStream::finishOutput() {
    if (output_ && readPos_ > flushed_)
        output_->write(buffer_.get() + flushed_, readPos_ - flushed_);
    flushed_ = readPos_;
}

void CopyStream::dropOutput() {
    flushed_ = readPos_;
    output_ = nullptr;
}

std::size_t CopyStream::refill() {
    finishOutput();
    readPos_ = filled_ = flushed_ = 0;
    if (!input_)
        return 0;
    filled_ = input_->read(buffer_.get(), span_);
    return filled_;
}

} // namespace tolvar
