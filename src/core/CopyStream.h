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
// block themselves; the bytes themselves travel in large spans. Everything a
// block has taken is in the output by the time finishOutput() returns.
class CopyStream {
public:
    explicit CopyStream(std::size_t spanBytes = DefaultSpan);
    ~CopyStream();
    CopyStream(const CopyStream&) = delete;
    CopyStream& operator=(const CopyStream&) = delete;

    static constexpr std::size_t DefaultSpan = 1024 * 1024;

    // The source is read front to back from its current position.
    void setInput(InputFile* input);
    // Bytes taken by blocks so far, i.e. the logical read position.
    std::int64_t inputPosition() const { return inputPos_; }
    // Begins a new output; the previous one must have been finished.
    void setOutput(OutputFile* output);

    // One logical block: takes up to `want` bytes from the source into the
    // output. Returns the bytes taken; 0 at the end of the source.
    std::size_t transfer(std::size_t want); // throws
    // Writes every byte taken so far into the current output.
    void finishOutput(); // throws
    // Forgets the current output without writing what is pending (cancel,
    // error: the output is going to be removed or kept as it is).
    void dropOutput();

private:
    std::size_t refill(); // throws
    std::size_t span_;
    std::unique_ptr<unsigned char[], void (*)(unsigned char*)> buffer_;
    InputFile* input_ = nullptr;
    OutputFile* output_ = nullptr;
    std::size_t readPos_ = 0;  // next byte of buffer_ to hand out
    std::size_t filled_ = 0;   // bytes in buffer_ from the source
    std::size_t flushed_ = 0;  // bytes of buffer_ already in the output
    std::int64_t inputPos_ = 0;
};

} // namespace tolvar
