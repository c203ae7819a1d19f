#include "copy/CopyChecksums.h"

namespace tolvar {

std::vector<std::unique_ptr<Digest>> CopyChecksums::Collect(std::unique_ptr<Digest> perChunk,
                                                            std::unique_ptr<Digest> whole) {
    std::vector<std::unique_ptr<Digest>> digests;
    if (perChunk)
        digests.push_back(std::move(perChunk));
    if (whole)
        digests.push_back(std::move(whole));
    return digests;
}

CopyChecksums::CopyChecksums(std::unique_ptr<Digest> perChunk, std::unique_ptr<Digest> whole)
    : chunkIndex_(perChunk ? 0 : -1), wholeIndex_(whole ? (perChunk ? 1 : 0) : -1),
      digests_(Collect(std::move(perChunk), std::move(whole))) {}

void CopyChecksums::endChunk() {
    if (checksChunks())
        digests_.finishLater(static_cast<std::size_t>(chunkIndex_));
}

std::vector<std::string> CopyChecksums::chunkSums(bool wait) {
    if (!checksChunks())
        return {};
    return digests_.takeResults(static_cast<std::size_t>(chunkIndex_), wait);
}

std::string CopyChecksums::finishWhole() {
    return checksWhole() ? digests_.finish(static_cast<std::size_t>(wholeIndex_)) : std::string();
}

} // namespace tolvar
