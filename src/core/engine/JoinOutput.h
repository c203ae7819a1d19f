#pragma once

#include "files/FileIO.h"
#include "files/ReplacementFile.h"

#include <cstdint>
#include <string>

namespace tolvar {

// The joined file while the join writes it: new content for the output path
// that reaches it only through putInPlace() or keepPartial(); otherwise the
// path stays as it was (see ReplacementFile).
class JoinOutput {
public:
    explicit JoinOutput(const std::string& outputPath); // throws tolvar::Error
    OutputFile& file() { return replacement_.file(); }

    // Reserves room ahead for `chunk`, which goes in after `written` bytes.
    void reserveFor(const InputFile& chunk, std::int64_t written);
    // Completes the joined file (with `durable`, on disk); the output path
    // is untouched yet, so the join may still be cancelled.
    void finishWriting(bool durable); // throws
    // Puts the joined file at the output path.
    void putInPlace(bool durable); // throws
    // After an error in the second or a later chunk, what was joined up to it
    // is kept, but only where no file of the user's was at the output path.
    // Bytes still pending are not written now: after a failed write (a full
    // disk) writing them again would fail again or repeat bytes.
    void keepPartial() noexcept;

private:
    const bool pathWasTaken_;
    ReplacementFile replacement_;
    std::int64_t reservedEnd_ = 0;
};

} // namespace tolvar
