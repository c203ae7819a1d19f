/*
 * Each call to next() moves one number on, prompts for a disk if needed, and hands back the path
 * only if the run goes on and the file exists.
 */
#include "ChunkSeriesWalk.h"

#include "FileIO.h"

namespace tolvar {

std::optional<std::string> ChunkSeriesWalk::next(EngineRun& run) {
    // Raised before use because number_ starts one below the first chunk. It also moves on when
    // nothing is returned, so a caller must stop at the first empty result: another call would try
    // the number beyond the gap.
    ++number_;
    std::string chunkPath = series_.nameOf(rules_, number_);
    if (floppy_)
        run.setPromptAnswer(askForDisk(run.host(), chunkPath));
    // The cancel test comes first, so a refused prompt ends the walk without a look at the drive.
    if (run.cancelled() || !FileExists(chunkPath))
        return std::nullopt;
    return chunkPath;
}

bool ChunkSeriesWalk::askForDisk(EngineHost& host, const std::string& chunkPath) const {
    const std::string drive(1, UpperAscii(chunkPath.empty() ? ' ' : chunkPath.front()));
    const auto answer = host.showMessage("Insert next floppy disk containing \"" + rules_.fileName(chunkPath) +
                                             "\" into drive " + drive + ".",
                                         "Next File", MessageIcon::Information, MessageButtons::OkCancel);
    return answer == MessageAnswer::Ok;
}

} // namespace tolvar
