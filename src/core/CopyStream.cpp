#include "CopyStream.h"

#include "Error.h"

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

void FreeBuffer(unsigned char* p) {
    if (p)
        ::operator delete[](p, BufferAlignment);
}

} // namespace

CopyStream::CopyStream(std::size_t spanBytes, Method method)
    : span_(std::max<std::size_t>(spanBytes, 4096)), buffer_(nullptr, &FreeBuffer), method_(method),
      kernel_(method == Method::Auto) {}

CopyStream::~CopyStream() = default;

unsigned char* CopyStream::buffer() {
    // Only the read/write path needs memory of its own.
    if (!buffer_)
        buffer_.reset(AllocateBuffer(span_));
    return buffer_.get();
}

void CopyStream::setInput(InputFile* input) {
    finishOutput();
    input_ = input;
    if (input_ && method_ == Method::Auto)
        kernel_ = !input_->isSparse();
    holes_ = input_ && input_->isSparse();
    inHole_ = false;
    readPos_ = filled_ = flushed_ = 0;
    inputPos_ = readOffset_ = extentEnd_ = 0;
    extent_ = {};
    knownEnd_ = input_ ? input_->sizeAtOpen() : 0;
    copiedAny_ = false;
}

void CopyStream::setOutput(OutputFile* output) {
    flushed_ = readPos_;
    pending_ = 0;
    output_ = output;
}

std::size_t CopyStream::transfer(std::size_t want) {
    return kernel_ ? transferInKernel(want) : transferBuffered(want);
}

void CopyStream::finishOutput() {
    if (kernel_) {
        flushKernelPending();
        return;
    }
    if (output_ && readPos_ > flushed_)
        writeOut(flushed_, readPos_);
    flushed_ = readPos_;
}

void CopyStream::writeOut(std::size_t from, std::size_t to) {
    if (inHole_)
        output_->skip(static_cast<std::int64_t>(to - from));
    else
        output_->write(buffer() + from, to - from);
}

void CopyStream::dropOutput() {
    if (pending_ > 0 && input_)
        input_->skip(static_cast<std::int64_t>(pending_));
    pending_ = 0;
    flushed_ = readPos_;
    output_ = nullptr;
}

// ---- read/write through the buffer ----

// A block is short only at the end of the source, as a plain read of the
// block would be, even where it straddles two spans.
std::size_t CopyStream::transferBuffered(std::size_t want) {
    std::size_t taken = 0;
    while (taken < want) {
        if (readPos_ == filled_ && refill() == 0)
            break;
        const std::size_t n = std::min(want - taken, filled_ - readPos_);
        readPos_ += n;
        taken += n;
    }
    inputPos_ += static_cast<std::int64_t>(taken);
    return taken;
}

std::size_t CopyStream::refill() {
    finishOutput();
    readPos_ = filled_ = flushed_ = 0;
    inHole_ = false;
    if (!input_)
        return 0;
    std::size_t ask = span_;
    if (holes_) {
        if (readOffset_ >= extentEnd_) {
            extent_ = input_->extentAt(readOffset_);
            extentEnd_ = readOffset_ + extent_.length;
        }
        if (extent_.hole && readOffset_ < extentEnd_)
            return refillHole();
        if (readOffset_ < extentEnd_) // a read stops where the data does
            ask = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(ask), extentEnd_ - readOffset_));
    }
    filled_ = input_->read(buffer(), ask);
    readOffset_ += static_cast<std::int64_t>(filled_);
    return filled_;
}

// Hands out the zeros of a hole without reading them: they are passed over in
// the source and skipped in the output. Never past the source's present end,
// as a read would not be, should the source have shrunk meanwhile.
std::size_t CopyStream::refillHole() {
    const std::int64_t end = std::min(extentEnd_, input_->size());
    if (end <= readOffset_)
        return 0;
    filled_ = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(HoleSpan), end - readOffset_));
    input_->skip(static_cast<std::int64_t>(filled_));
    readOffset_ += static_cast<std::int64_t>(filled_);
    inHole_ = true;
    return filled_;
}

// ---- copy inside the kernel ----

// A block takes what the source's size says is there; the bytes move when a
// whole span is owed, or when the output is finished.
std::size_t CopyStream::transferInKernel(std::size_t want) {
    if (!input_)
        return 0;
    if (inputPos_ >= knownEnd_)
        knownEnd_ = input_->size(); // the source may have grown
    if (inputPos_ >= knownEnd_)
        return 0;
    const auto n =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(want), knownEnd_ - inputPos_));
    pending_ += n;
    inputPos_ += static_cast<std::int64_t>(n);
    if (pending_ >= KernelSpan)
        flushKernelPending();
    return n;
}

void CopyStream::flushKernelPending() {
    while (pending_ > 0 && output_ && input_) {
        const auto copied = KernelCopy(*input_, *output_, pending_);
        if (!copied) {
            // This pair of files cannot be copied in the kernel: read and
            // write from here on.
            copyPendingThroughBuffer();
            kernel_ = false;
            return;
        }
        if (*copied == 0) {
            if (!copiedAny_) {
                // Some file systems report data but copy none in the kernel.
                copyPendingThroughBuffer();
                kernel_ = false;
                return;
            }
            ThrowFileError(100); // the source shrank below its size seen before
        }
        copiedAny_ = true;
        pending_ -= *copied;
    }
}

void CopyStream::copyPendingThroughBuffer() {
    while (pending_ > 0) {
        const std::size_t got = input_->read(buffer(), std::min(pending_, span_));
        if (got == 0)
            ThrowFileError(100);
        output_->write(buffer(), got);
        pending_ -= got;
    }
    readPos_ = filled_ = flushed_ = 0;
}

} // namespace tolvar
