#pragma once

#include "copy/CopyMethods.h"
#include "copy/Digest.h"
#include "copy/ParallelDigests.h"

#include <memory>
#include <optional>
#include <string>

namespace tolvar {

// The checksums a run computes while it copies, each on a thread of its own:
// one over the chunk being copied, started afresh with every chunk, and one
// over the whole file. Either may be left out.
class CopyChecksums final : public copying::CopyObserver {
public:
    CopyChecksums(std::unique_ptr<Digest> perChunk, std::unique_ptr<Digest> whole);

    void copied(const unsigned char* data, std::size_t count) override { digests_.add(data, count); }
    void skippedHole(std::int64_t count) override { digests_.addZeros(count); }

    bool checksChunks() const { return chunkIndex_.has_value(); }
    bool checksWhole() const { return wholeIndex_.has_value(); }
    // Ends a chunk: its checksum is computed while the copying goes on.
    void endChunk();
    // The checksums of the chunks ended so far, in order: those ready, or
    // all. Each is handed out once.
    std::vector<std::string> chunkSums(ResultsToTake which);
    // The checksum of every byte copied.
    std::string finishWhole();

private:
    // The digests to run and where each checksum is among them; nothing for
    // one left out.
    struct Layout {
        std::vector<std::unique_ptr<Digest>> digests;
        std::optional<std::size_t> chunkIndex;
        std::optional<std::size_t> wholeIndex;
    };
    static Layout Collect(std::unique_ptr<Digest> perChunk, std::unique_ptr<Digest> whole);
    explicit CopyChecksums(Layout layout);

    std::optional<std::size_t> chunkIndex_;
    std::optional<std::size_t> wholeIndex_;
    ParallelDigests digests_;
};

} // namespace tolvar
