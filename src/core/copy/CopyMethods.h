#pragma once

#include "files/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The ways CopyStream moves bytes from one input file to one output. Each
// hands out the engines' small logical blocks while talking to the system in
// large spans; the bytes a block has taken reach the output when the span is
// due or when the output is flushed.
namespace tolvar::copying {

// One page-aligned span of memory, allocated on first use: only the methods
// that read and write need it.
class SpanBuffer {
public:
    explicit SpanBuffer(std::size_t bytes);
    std::size_t size() const { return size_; }
    unsigned char* data();

private:
    std::size_t size_;
    std::unique_ptr<unsigned char[], void (*)(unsigned char*)> memory_;
};

// Sees every byte a copy puts into its output, a hole as a count of zeros.
class CopyObserver {
public:
    virtual ~CopyObserver() = default;
    virtual void copied(const unsigned char* data, std::size_t count) = 0;
    virtual void skippedHole(std::int64_t count) = 0;
};

class CopyMethod {
public:
    virtual ~CopyMethod() = default;
    // Starts on a new input, read from its current position.
    virtual void start(InputFile* input) = 0;
    // Bytes after the ones flushed go to `output` from now on.
    virtual void setOutput(OutputFile* output) = 0;
    // One logical block: takes up to `want` bytes from the input. Returns the
    // bytes taken; fewer only at the input's end.
    virtual std::size_t take(std::size_t want) = 0;
    // Writes every byte taken so far into the output.
    virtual void flush() = 0;
    // Forgets the bytes taken but not written (the output is going to be
    // removed); the input still moves past them.
    virtual void drop() = 0;
    // Does the input hold more bytes? Takes none.
    virtual bool moreInput() = 0;
};

// Reads into the span buffer and writes from it.
class BufferedCopy : public CopyMethod {
public:
    explicit BufferedCopy(SpanBuffer& buffer) : buffer_(buffer) {}
    void setObserver(CopyObserver* observer) { observer_ = observer; }
    void start(InputFile* input) override;
    void setOutput(OutputFile* output) override;
    std::size_t take(std::size_t want) override;
    void flush() override;
    void drop() override;
    // Reads ahead: a read that returns nothing is the end, whatever the
    // input's size said.
    bool moreInput() override;

protected:
    // Fills the buffer with the next span of the input; returns its length,
    // 0 at the end. `hole` tells that the span is a hole, passed over in the
    // input and to be skipped in the output.
    virtual std::size_t nextSpan(bool& hole);

    InputFile* input_ = nullptr;
    SpanBuffer& buffer_;

private:
    std::size_t refill();

    OutputFile* output_ = nullptr;
    CopyObserver* observer_ = nullptr;
    std::size_t handedOut_ = 0; // bytes of the span taken by blocks
    std::size_t filled_ = 0;    // bytes in the span
    std::size_t written_ = 0;   // bytes of the span in the output
    bool spanIsHole_ = false;
};

// A sparse input: its holes are neither read nor written but skipped, so they
// stay holes in the output; its data travels as in BufferedCopy.
class SparseCopy : public BufferedCopy {
public:
    using BufferedCopy::BufferedCopy;
    void start(InputFile* input) override;

    // A hole costs no memory or copying; the cap only bounds how far the
    // input is passed over at once.
    static constexpr std::size_t HoleSpan = 64 * 1024 * 1024;

protected:
    std::size_t nextSpan(bool& hole) override;

private:
    std::int64_t readOffset_ = 0;
    InputFile::Extent extent_;
    std::int64_t extentEnd_ = 0;
};

// Copies inside the kernel: a block only counts bytes, which move in one
// system call per span. Where the system cannot copy between the two files,
// it carries on through `fallback` for the rest of the input.
class KernelSideCopy : public CopyMethod {
public:
    KernelSideCopy(BufferedCopy& fallback, SpanBuffer& buffer) : fallback_(fallback), buffer_(buffer) {}
    void start(InputFile* input) override;
    void setOutput(OutputFile* output) override;
    std::size_t take(std::size_t want) override;
    void flush() override;
    void drop() override;
    bool moreInput() override;

    // No memory of ours is involved, so spans are larger: fewer calls, while
    // one span still copies in a few milliseconds (the longest a Cancel waits).
    static constexpr std::size_t Span = 16 * 1024 * 1024;

private:
    // Does the input hold bytes not yet taken?
    bool bytesLeft();
    void fallBack();

    BufferedCopy& fallback_;
    SpanBuffer& buffer_;
    bool inKernel_ = true;
    InputFile* input_ = nullptr;
    OutputFile* output_ = nullptr;
    std::int64_t taken_ = 0;    // bytes taken from this input
    std::size_t pending_ = 0;   // taken but not yet copied
    std::int64_t knownEnd_ = 0; // the input's size last seen
    bool copiedAny_ = false;
};

} // namespace tolvar::copying
