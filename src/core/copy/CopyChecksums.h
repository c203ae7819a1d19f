#pragma once

#include "copy/CopyMethods.h"
#include "copy/Digest.h"
#include "copy/ParallelDigests.h"

#include <memory>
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

    bool checksChunks() const { return chunkIndex_ >= 0; }
    bool checksWhole() const { return wholeIndex_ >= 0; }
    // Ends a chunk: its checksum is computed while the copying goes on.
    void endChunk();
    // The checksums of the chunks ended so far that are ready, in order; with
    // `wait`, of all of them. Each is handed out once.
    std::vector<std::string> chunkSums(bool wait);
    // The checksum of every byte copied.
    std::string finishWhole();

private:
    static std::vector<std::unique_ptr<Digest>> Collect(std::unique_ptr<Digest> perChunk,
                                                        std::unique_ptr<Digest> whole);

    int chunkIndex_;
    int wholeIndex_;
    ParallelDigests digests_;
};

} // namespace tolvar
