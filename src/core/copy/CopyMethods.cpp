#include "copy/CopyMethods.h"

#include "text/Messages.h"

#include <algorithm>
#include <new>

namespace tolvar::copying {

namespace {

// Page alignment lets the kernel move whole pages between the cache and the
// buffer.
constexpr std::align_val_t BufferAlignment{4096};

void FreeBuffer(unsigned char* p) {
    if (p)
        ::operator delete[](p, BufferAlignment);
}

[[noreturn]] void ThrowShrunk(const InputFile& input) {
    ThrowFileError(FileOperation::Read, input.path(), FileErrorKind::ReadBeyondEnd, messages::BecameShorterReason);
}

} // namespace

// ---- SpanBuffer ----

SpanBuffer::SpanBuffer(std::size_t bytes) : size_(std::max<std::size_t>(bytes, 4096)), memory_(nullptr, &FreeBuffer) {}

unsigned char* SpanBuffer::data() {
    if (!memory_)
        memory_.reset(static_cast<unsigned char*>(::operator new[](size_, BufferAlignment)));
    return memory_.get();
}

// ---- BufferedCopy ----

void BufferedCopy::start(InputFile* input) {
    input_ = input;
    handedOut_ = filled_ = written_ = 0;
    spanIsHole_ = false;
}

void BufferedCopy::setOutput(OutputFile* output) {
    written_ = handedOut_; // what was taken before belongs to the previous output
    output_ = output;
}

// A block is short only at the end of the input, as a plain read of the
// block would be, even where it straddles two spans.
std::size_t BufferedCopy::take(std::size_t want) {
    std::size_t taken = 0;
    while (taken < want) {
        if (handedOut_ == filled_ && refill() == 0)
            break;
        const std::size_t n = std::min(want - taken, filled_ - handedOut_);
        handedOut_ += n;
        taken += n;
    }
    return taken;
}

std::size_t BufferedCopy::refill() {
    flush();
    handedOut_ = filled_ = written_ = 0;
    spanIsHole_ = false;
    if (!input_)
        return 0;
    filled_ = nextSpan(spanIsHole_);
    return filled_;
}

std::size_t BufferedCopy::nextSpan(bool& hole) {
    hole = false;
    return input_->read(buffer_.data(), buffer_.size());
}

void BufferedCopy::flush() {
    if (output_ && handedOut_ > written_) {
        const std::size_t count = handedOut_ - written_;
        if (spanIsHole_) {
            output_->skip(static_cast<std::int64_t>(count));
            if (observer_)
                observer_->skippedHole(static_cast<std::int64_t>(count));
        } else {
            output_->write(buffer_.data() + written_, count);
            if (observer_)
                observer_->copied(buffer_.data() + written_, count);
        }
    }
    written_ = handedOut_;
}

void BufferedCopy::drop() {
    written_ = handedOut_;
    output_ = nullptr;
}

bool BufferedCopy::moreInput() {
    return handedOut_ < filled_ || (input_ && refill() > 0);
}

// ---- SparseCopy ----

void SparseCopy::start(InputFile* input) {
    BufferedCopy::start(input);
    readOffset_ = extentEnd_ = 0;
    extent_ = {};
}

// A read stops where the data does; the zeros of a hole are handed out
// without reading them, never past the input's present end, as a read would
// not be, should the input have shrunk meanwhile.
std::size_t SparseCopy::nextSpan(bool& hole) {
    hole = false;
    if (readOffset_ >= extentEnd_) {
        extent_ = input_->extentAt(readOffset_);
        extentEnd_ = readOffset_ + extent_.length;
    }
    std::int64_t ask = static_cast<std::int64_t>(buffer_.size());
    if (readOffset_ < extentEnd_ && extent_.hole) {
        const std::int64_t end = std::min(extentEnd_, input_->size());
        if (end <= readOffset_)
            return 0;
        const std::int64_t length = std::min<std::int64_t>(HoleSpan, end - readOffset_);
        input_->skip(length);
        readOffset_ += length;
        hole = true;
        return static_cast<std::size_t>(length);
    }
    if (readOffset_ < extentEnd_)
        ask = std::min(ask, extentEnd_ - readOffset_);
    const std::size_t got = input_->read(buffer_.data(), static_cast<std::size_t>(ask));
    readOffset_ += static_cast<std::int64_t>(got);
    return got;
}

// ---- KernelSideCopy ----

void KernelSideCopy::start(InputFile* input) {
    inKernel_ = true;
    input_ = input;
    taken_ = 0;
    pending_ = 0;
    knownEnd_ = input ? input->sizeAtOpen() : 0;
    copiedAny_ = false;
}

void KernelSideCopy::setOutput(OutputFile* output) {
    if (!inKernel_) {
        fallback_.setOutput(output);
        return;
    }
    pending_ = 0; // the previous output was flushed or dropped
    output_ = output;
}

// A block takes what the input's size says is there; the bytes move when a
// whole span is owed, or when the output is flushed.
std::size_t KernelSideCopy::take(std::size_t want) {
    if (!inKernel_)
        return fallback_.take(want);
    if (!bytesLeft())
        return 0;
    const auto n =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(want), knownEnd_ - taken_));
    pending_ += n;
    taken_ += static_cast<std::int64_t>(n);
    if (pending_ >= Span)
        flush();
    return n;
}

void KernelSideCopy::flush() {
    if (!inKernel_) {
        fallback_.flush();
        return;
    }
    while (pending_ > 0 && output_ && input_) {
        const auto copied = KernelCopy(*input_, *output_, pending_);
        // No kernel copy between this pair of files, or (on some file
        // systems) one that reports data but copies none.
        if (!copied || (*copied == 0 && !copiedAny_)) {
            fallBack();
            return;
        }
        if (*copied == 0)
            ThrowShrunk(*input_);
        copiedAny_ = true;
        pending_ -= *copied;
    }
}

void KernelSideCopy::fallBack() {
    while (pending_ > 0) {
        const std::size_t got = input_->read(buffer_.data(), std::min(pending_, buffer_.size()));
        if (got == 0)
            ThrowShrunk(*input_);
        output_->write(buffer_.data(), got);
        pending_ -= got;
    }
    inKernel_ = false;
    fallback_.start(input_);
    fallback_.setOutput(output_);
}

bool KernelSideCopy::moreInput() {
    return inKernel_ ? bytesLeft() : fallback_.moreInput();
}

// The input's size decides, as the kernel copy is only chosen for inputs
// whose size tells the truth. It is asked again once the bytes it said were
// there are taken, as the input may have grown.
bool KernelSideCopy::bytesLeft() {
    if (!input_)
        return false;
    if (taken_ >= knownEnd_)
        knownEnd_ = input_->size();
    return taken_ < knownEnd_;
}

void KernelSideCopy::drop() {
    if (!inKernel_) {
        fallback_.drop();
        return;
    }
    if (pending_ > 0 && input_)
        input_->skip(static_cast<std::int64_t>(pending_));
    pending_ = 0;
    output_ = nullptr;
}

} // namespace tolvar::copying
