#pragma once

#include "files/ReplacementFile.h"
#include "recovery/RecoveryPlan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvar::recovery {

// Between stripes: bytes of chunks read so far and in all; false cancels.
using RecoveryProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// A chunk of the series: the file to read (a staging name while the
// series is written) and the name the set records for it.
struct ChunkToCover {
    std::string path;
    std::string name;
};

// Writes the PAR2 recovery set of a finished series: the index NAME.par2
// (the set's description: every chunk's name, length, MD5 and slice
// checksums) and the volumes NAME.volA+B.par2 (recovery slices, each with
// the description again), NAME being `folderAndName`; `chunks` in the order
// of the series, as the plan counts them.
//
// The files come back complete but unseen (see ReplacementFile), index first,
// for the caller to put in place with the series; nothing on a cancel. On an
// error (tolvar::Error) or a cancel nothing of them is left, and files of
// those names from before are as they were.
std::vector<std::unique_ptr<ReplacementFile>> StageRecoveryFiles(const std::vector<ChunkToCover>& chunks,
                                                                 const std::string& folderAndName,
                                                                 const RecoveryPlan& plan,
                                                                 const RecoveryProgress& progress);

} // namespace tolvar::recovery
