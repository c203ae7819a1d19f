#pragma once

#include "copy/CopyStream.h"
#include "engine/EngineHost.h"
#include "rules/ProgressRange.h"
#include "text/Status.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace tolvar {

// What one split or join run keeps of itself: where its progress bar stands,
// how many bytes it moved, whether it was cancelled. The host is only told.
class EngineRun {
public:
    // `runTotal`: the bytes the whole run copies, -1 when not known up front.
    EngineRun(EngineHost& host, std::int64_t runTotal);

    EngineHost& host() { return host_; }

    // A new progress range from 0 to `maximum` (never negative) for `chunk`.
    void startRange(std::int64_t maximum, std::int64_t chunk);
    // The chunk the run works on now, within the same range.
    void setChunk(std::int64_t chunk) { chunk_ = chunk; }
    void setStatus(const Status& status) { host_.setStatus(status); }

    // Cancelled by the user (polled from the host) or at a disk prompt. Once
    // cancelled, the run stays so.
    bool cancelled();
    // A floppy prompt's answer decides afresh: Cancel cancels, OK goes on.
    void setPromptAnswer(bool goOn) { cancelled_ = !goOn; }

    // Copies the stream's input block by block, as the progress window shows
    // it: before every block the status (`kind` with `number`) and the bar,
    // after it the host's events and the cancel poll. Stops at the input's
    // end, after `limit` bytes, or at a cancel. The input counts as ended at
    // the stream position `inputEnd`, whatever follows there. Returns the
    // bytes copied.
    std::int64_t copyBlocks(CopyStream& stream, Status::Kind kind, std::int64_t number, std::size_t blockSize,
                            std::int64_t limit, std::int64_t inputEnd = std::numeric_limits<std::int64_t>::max());

    std::int64_t runBytes() const { return runBytes_; }

private:
    void reportProgress();

    EngineHost& host_;
    ProgressRange range_;
    std::int64_t runBytes_ = 0;
    std::int64_t runTotal_;
    std::int64_t chunk_ = 0;
    bool cancelled_ = false;
};

// Opens a run's input (the source of a split, a chunk of a join). One that
// cannot be opened fails where the progress bar would refuse its size, with
// the bar's text in the window.
InputFile OpenRunInput(const std::string& path); // throws

} // namespace tolvar
