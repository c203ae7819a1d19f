#include "engine/JoinOutput.h"

#include <algorithm>

namespace tolvar {

namespace {

// The output's room is reserved ahead in steps of at least this much, so a
// long series of small chunks costs a few reservations rather than one each;
// what is not filled is given back when the output is closed.
constexpr std::int64_t ReserveStep = 64 * 1024 * 1024;

} // namespace

JoinOutput::JoinOutput(const std::string& outputPath)
    : pathWasTaken_(FileExists(outputPath)), replacement_(outputPath) {}

// A sparse chunk keeps its holes instead, which reserved room would fill.
void JoinOutput::reserveFor(const InputFile& chunk, std::int64_t written) {
    const std::int64_t size = chunk.sizeAtOpen();
    if (chunk.isSparse() || written + size <= reservedEnd_)
        return;
    OutputFile& output = file();
    const std::int64_t step = std::max(size, ReserveStep);
    if (output.reserve(step))
        reservedEnd_ = written + step;
    else if (output.reserve(size)) // too little room for a whole step
        reservedEnd_ = written + size;
}

void JoinOutput::finishWriting(bool durable) {
    replacement_.finishWriting(durable);
}

void JoinOutput::putInPlace(bool durable) {
    replacement_.putInPlace(durable);
}

void JoinOutput::keepPartial() noexcept {
    if (pathWasTaken_)
        return; // discarded with the replacement
    try {
        replacement_.commit(false);
    } catch (const Error&) {
        replacement_.discard();
    }
}

} // namespace tolvar
