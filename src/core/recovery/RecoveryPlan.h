#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvar::recovery {

// How the recovery data of a series is laid out: every chunk is one file of
// the PAR2 set and one input slice (the slice size is the chunk size), so
// that every recovery slice can stand in for any one lost or damaged chunk.
// Surviving N lost chunks takes N recovery slices; they go into volumes of
// one slice each (up to MaxVolumes volumes, then spread evenly over them),
// so that a lost volume costs as little as possible.
struct RecoveryPlan {
    std::uint64_t sliceSize = 0;
    std::uint32_t chunks = 0;
    std::uint32_t recoverySlices = 0;
    struct Volume {
        std::uint32_t firstExponent = 0;
        std::uint32_t count = 0;
    };
    std::vector<Volume> volumes;
};

inline constexpr std::uint32_t MaxVolumes = 64;

// The plan for a source of `sourceSize` bytes in chunks of `chunkBytes`, to
// survive `lostChunks` lost chunks (at most all of them: more recovery data
// could rebuild nothing more). Throws tolvar::Error, naming `source`, when
// the series has more chunks than a PAR2 set holds input slices.
RecoveryPlan PlanRecovery(const std::string& source, std::int64_t sourceSize, std::int64_t chunkBytes,
                          std::int64_t lostChunks, const std::string& thousandsSeparator);

// NAME.par2, the index, from the split file's name and folder.
std::string IndexPath(const std::string& folderAndName);
// NAME.volA+B.par2 for every volume, as the PAR2 tools name them: the first
// exponent and the count, each padded with zeros to the width the largest
// of its kind needs.
std::vector<std::string> VolumePaths(const std::string& folderAndName, const RecoveryPlan& plan);

} // namespace tolvar::recovery
