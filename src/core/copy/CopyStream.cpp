#include "copy/CopyStream.h"

namespace tolvar {

CopyStream::CopyStream(std::size_t spanBytes, Method method)
    : buffer_(spanBytes), buffered_(buffer_), sparse_(buffer_), kernel_(buffered_, buffer_), method_(method),
      active_(&buffered_) {}

// Only a file whose size tells the truth goes inside the kernel, which copies
// by the size: the files of /proc say 0 bytes and hold some, those of /sys
// say 4096 and hold fewer (and show as sparse, no blocks stored).
copying::CopyMethod& CopyStream::methodFor(const InputFile* input) {
    if (!input)
        return buffered_;
    if (input->isSparse())
        return sparse_;
    const bool kernel = method_ == Method::Auto && !observer_ && input->sizeAtOpen() > 0;
    return kernel ? static_cast<copying::CopyMethod&>(kernel_) : buffered_;
}

void CopyStream::setObserver(copying::CopyObserver* observer) {
    observer_ = observer;
    buffered_.setObserver(observer);
    sparse_.setObserver(observer);
}

bool CopyStream::moreInput() {
    return active_->moreInput();
}

void CopyStream::setInput(InputFile& input) {
    beginInput(&input);
}

void CopyStream::endInput() {
    beginInput(nullptr);
}

void CopyStream::beginInput(InputFile* input) {
    finishOutput();
    active_ = &methodFor(input);
    active_->start(input);
    active_->setOutput(output_);
    inputPosition_ = 0;
}

void CopyStream::setOutput(OutputFile* output) {
    output_ = output;
    active_->setOutput(output);
}

std::size_t CopyStream::transfer(std::size_t want) {
    const std::size_t taken = active_->take(want);
    inputPosition_ += static_cast<std::int64_t>(taken);
    return taken;
}

void CopyStream::finishOutput() {
    active_->flush();
}

void CopyStream::dropOutput() {
    active_->drop();
    output_ = nullptr;
}

} // namespace tolvar
