/*
 * Moves a run's bytes block by block and tells the host after each block how far it has come.
 * startRange() resets the bar for a new range, which copyBlocks() then advances, while the run's
 * byte count and cancel state carry over.
 */
#include "engine/EngineRun.h"

#include "Error.h"

#include <algorithm>

namespace tolvar {

EngineRun::EngineRun(EngineHost& host, std::int64_t runTotal) : host_(host), runTotal_(runTotal) {}

void EngineRun::startRange(std::int64_t maximum, std::int64_t chunk) {
    range_.setPosition(0);
    range_.setMaximum(maximum);
    chunk_ = chunk;
    reportProgress();
}

bool EngineRun::cancelled() {
    // Once the flag is set the host is not asked again, so a later change of its answer cannot
    // revive the run.
    if (!cancelled_ && host_.cancelRequested())
        cancelled_ = true;
    return cancelled_;
}

std::int64_t EngineRun::copyBlocks(CopyStream& stream, Status::Kind kind, std::int64_t number, std::size_t blockSize,
                                   std::int64_t limit, std::int64_t inputEnd) {
    std::int64_t copied = 0;
    for (;;) {
        const std::int64_t position = range_.position();
        host_.setStatus({kind, "", number, position, range_.maximum()});
        const auto block = static_cast<std::int64_t>(blockSize);
        // The bar moves on by a whole block before the read, however few bytes arrive; runBytes_
        // holds the exact count.
        range_.setPosition(position + block);
        // Never past the limit, even if the system hands out odd-sized reads.
        const auto want =
            static_cast<std::size_t>(std::min({block, limit - copied, inputEnd - stream.inputPosition()}));
        // With a limit of 5000 and blocks of 2048, the requests are for 2048, 2048 and 904 bytes.
        const std::size_t n = stream.transfer(want);
        copied += static_cast<std::int64_t>(n);
        runBytes_ += static_cast<std::int64_t>(n);
        reportProgress();
        host_.processEvents();
        // The cancel poll follows processEvents(), so a Cancel pressed during this block stops the
        // copying before the next one. The block just moved is still counted.
        if (n == 0 || copied == limit || cancelled())
            return copied;
    }
}

void EngineRun::reportProgress() {
    host_.setProgress({range_.position(), range_.maximum(), runBytes_, runTotal_, chunk_});
}

InputFile OpenRunInput(const std::string& path) {
    try {
        return InputFile(path);
    } catch (const Error& error) {
        throw error.withWindowText(ProgressRange::RefusedMaximumText);
    }
}

} // namespace tolvar
