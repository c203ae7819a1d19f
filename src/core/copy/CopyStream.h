#pragma once

#include "copy/CopyMethods.h"
#include "files/FileIO.h"

#include <cstddef>
#include <cstdint>

namespace tolvar {

// Carries bytes from one input file to one output at a time, in the engines'
// small logical blocks, while talking to the system in large requests.
//
// The engines ask for a block of `want` bytes (1024 or 2048) and learn how many
// bytes the input gave (0 at its end), exactly as if they read and wrote that
// block themselves. The bytes travel by one of three methods, chosen for each
// input: inside the kernel where it can copy between the two files and the
// input has no holes; past the holes of a sparse input, which stay holes in
// the output; otherwise through one large aligned buffer. Everything the
// blocks have taken is in the output once finishOutput() returns.
class CopyStream {
public:
    enum class Method { Auto, ReadWrite };
    explicit CopyStream(std::size_t spanBytes = DefaultSpan, Method method = Method::Auto);
    CopyStream(const CopyStream&) = delete;
    CopyStream& operator=(const CopyStream&) = delete;

    static constexpr std::size_t DefaultSpan = 1024 * 1024;

    // The input is read front to back from its current position. Bytes taken
    // from the previous input are first written to the current output.
    void setInput(InputFile& input); // throws
    // Ends the input: the bytes taken from it are written to the current
    // output, so that the input may be closed.
    void endInput(); // throws
    // Bytes taken by blocks from the current input, i.e. its logical position.
    std::int64_t inputPosition() const { return inputPosition_; }
    // Begins a new output; what was taken before belongs to the previous one,
    // which must have been finished or dropped.
    void setOutput(OutputFile* output);
    // Shows `observer` every byte written from the next input on. The bytes
    // then travel through memory of ours, never inside the kernel.
    void setObserver(copying::CopyObserver* observer);
    // Does the input hold more bytes? Reads ahead where the input's size
    // cannot be trusted to tell; takes nothing.
    bool moreInput(); // throws

    // One logical block: takes up to `want` bytes from the input into the
    // output. Returns the bytes taken; 0 at the end of the input.
    std::size_t transfer(std::size_t want); // throws
    // Writes every byte taken so far into the current output.
    void finishOutput(); // throws
    // Forgets the current output without writing what is pending (the output
    // is going to be removed); the input still moves past those bytes.
    void dropOutput(); // throws

private:
    void beginInput(InputFile* input);
    copying::CopyMethod& methodFor(const InputFile* input);

    copying::SpanBuffer buffer_;
    copying::BufferedCopy buffered_;
    copying::SparseCopy sparse_;
    copying::KernelSideCopy kernel_;
    Method method_;
    copying::CopyObserver* observer_ = nullptr;
    copying::CopyMethod* active_;
    OutputFile* output_ = nullptr;
    std::int64_t inputPosition_ = 0;
};

} // namespace tolvar
