#pragma once

#include "recovery/RecoveryPlan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvar::recovery {

// Between stripes: bytes of chunks read so far and in all; false cancels.
using RecoveryProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Writes the PAR2 recovery set of a finished series: the index NAME.par2
// (the set's description: every chunk's name, length, MD5 and slice
// checksums) and the volumes NAME.volA+B.par2 (recovery slices, each with
// the description again), NAME being `folderAndName`. `chunks` are the
// series' chunks in order, as the plan counts them.
//
// What is on disk afterwards: every file of the set, complete (files of the
// same names replaced), and the paths are returned; or, on a cancel (empty
// result) or an error (tolvar::Error), none of them, and files of those
// names from before as they were. The volumes are built where nobody sees
// them (see ReplacementFile) and named last of all.
std::vector<std::string> WriteRecoveryFiles(const std::vector<std::string>& chunks, const std::string& folderAndName,
                                            const RecoveryPlan& plan, const RecoveryProgress& progress);

} // namespace tolvar::recovery
