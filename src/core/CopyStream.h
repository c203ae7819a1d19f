#pragma once

#include "FileIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tolvar {

// Carries bytes from one input file to one output at a time, in the engines'
// small logical blocks, while talking to the system in large requests.
//
// The engines ask for a block of `want` bytes (1024 or 2048) and learn how many
// bytes the source gave (0 at its end), exactly as if they read and wrote that
// block themselves; the bytes travel in large spans: inside the kernel where
// it can copy between the two files and the source has no holes, otherwise
// through one large aligned buffer. The holes of a sparse source are not read
// but skipped, and stay holes in the output. Everything the blocks have taken
// is in the output once finishOutput() returns.
class CopyStream {
public:
    enum class Method { Auto, ReadWrite };
    explicit CopyStream(std::size_t spanBytes = DefaultSpan, Method method = Method::Auto);
    ~CopyStream();
    CopyStream(const CopyStream&) = delete;
    CopyStream& operator=(const CopyStream&) = delete;

    static constexpr std::size_t DefaultSpan = 1024 * 1024;
    // A kernel-side copy needs no memory of ours, so it moves larger spans:
    // fewer calls, while one span still copies in a few milliseconds (the
    // longest a Cancel waits).
    static constexpr std::size_t KernelSpan = 16 * 1024 * 1024;
    // A hole costs no memory or copying either; the cap only bounds how far
    // the source is passed over at once.
    static constexpr std::size_t HoleSpan = 64 * 1024 * 1024;

    // The source is read front to back from its current position. Bytes taken
    // from the previous input are first written to the current output.
    void setInput(InputFile* input); // throws
    // Bytes taken by blocks from the current input, i.e. its logical position.
    std::int64_t inputPosition() const { return inputPos_; }
    // Begins a new output; what was taken before belongs to the previous one,
    // which must have been finished or dropped.
    void setOutput(OutputFile* output);

    // One logical block: takes up to `want` bytes from the source into the
    // output. Returns the bytes taken; 0 at the end of the source.
    std::size_t transfer(std::size_t want); // throws
    // Writes every byte taken so far into the current output.
    void finishOutput(); // throws
    // Forgets the current output without writing what is pending (the output
    // is going to be removed); the source still moves past those bytes.
    void dropOutput(); // throws
    // True while the kernel copies the bytes (false after a fallback).
    bool copiesInKernel() const { return kernel_; }

private:
    std::size_t transferBuffered(std::size_t want);
    std::size_t transferInKernel(std::size_t want);
    void flushKernelPending();
    void copyPendingThroughBuffer();
    std::size_t refill();
    std::size_t refillHole();
    void writeOut(std::size_t from, std::size_t to);
    unsigned char* buffer();

    std::size_t span_;
    std::unique_ptr<unsigned char[], void (*)(unsigned char*)> buffer_;
    Method method_;
    bool kernel_;
    InputFile* input_ = nullptr;
    OutputFile* output_ = nullptr;
    std::int64_t inputPos_ = 0;
    // read/write: bytes of the buffer handed out, filled from the source, and written out
    std::size_t readPos_ = 0;
    std::size_t filled_ = 0;
    std::size_t flushed_ = 0;
    // holes: the source may have some; the span handed out is one; the
    // source's read position; the end of the stretch last asked about
    bool holes_ = false;
    bool inHole_ = false;
    std::int64_t readOffset_ = 0;
    InputFile::Extent extent_;
    std::int64_t extentEnd_ = 0;
    // kernel copy: bytes taken but not yet copied, and the source size last seen
    std::size_t pending_ = 0;
    std::int64_t knownEnd_ = 0;
    bool copiedAny_ = false;
};

} // namespace tolvar
