/*
 * Maps the two optional checksums of a copy onto positions in one ParallelDigests, which does the
 * hashing. The positions are fixed at construction; a checksum left out has no position, and
 * asking for its result gives an empty list or string.
 */
#include "copy/CopyChecksums.h"

namespace tolvar {

// The per-chunk digest comes first, the whole file's after it.
CopyChecksums::Layout CopyChecksums::Collect(std::unique_ptr<Digest> perChunk, std::unique_ptr<Digest> whole) {
    Layout layout;
    if (perChunk) {
        // The size before the push is the new position: with both digests given the indexes are 0
        // and 1, with only the whole-file one it gets 0.
        layout.chunkIndex = layout.digests.size();
        layout.digests.push_back(std::move(perChunk));
    }
    if (whole) {
        layout.wholeIndex = layout.digests.size();
        layout.digests.push_back(std::move(whole));
    }
    return layout;
}

CopyChecksums::CopyChecksums(std::unique_ptr<Digest> perChunk, std::unique_ptr<Digest> whole)
    : CopyChecksums(Collect(std::move(perChunk), std::move(whole))) {}

CopyChecksums::CopyChecksums(Layout layout)
    : chunkIndex_(layout.chunkIndex), wholeIndex_(layout.wholeIndex), digests_(std::move(layout.digests)) {}

void CopyChecksums::endChunk() {
    if (chunkIndex_)
        digests_.finishLater(*chunkIndex_);
}

std::vector<std::string> CopyChecksums::chunkSums(ResultsToTake which) {
    if (!chunkIndex_)
        return {};
    return digests_.takeResults(*chunkIndex_, which);
}

std::string CopyChecksums::finishWhole() {
    return wholeIndex_ ? digests_.finish(*wholeIndex_) : std::string();
}

} // namespace tolvar
