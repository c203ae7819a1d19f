/*
 * Decides how a file's recovery data is laid out and what its files are called. PlanRecovery
 * counts the chunks, sets a slice size that holds the largest chunk, so that each chunk is one
 * input slice, and spreads the recovery slices over volumes with consecutive exponents.
 * VolumePaths then turns that plan into names, which carry each volume's first exponent and slice
 * count.
 */
#include "recovery/RecoveryPlan.h"

#include "Error.h"
#include "recovery/Par2Packets.h"
#include "text/TextRules.h"

#include <algorithm>

namespace tolvar::recovery {

namespace {

std::string Padded(std::uint32_t value, std::size_t width) {
    std::string text = std::to_string(value);
    // The comparison guards the unsigned subtraction, which would wrap for a text longer than
    // `width`.
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

} // namespace

RecoveryPlan PlanRecovery(const std::string& source, std::int64_t sourceSize, std::int64_t chunkBytes,
                          std::int64_t lostChunks, const std::string& separator) {
    RecoveryPlan plan;
    // Rounds up, so 10 bytes in chunks of 4 make 3 chunks; chunkBytes must be above zero.
    const std::int64_t chunks = sourceSize <= 0 ? 1 : (sourceSize + chunkBytes - 1) / chunkBytes;
    if (sourceSize <= 0)
        throw Error("File \"" + source + "\" is empty: there is nothing for recovery data to rebuild.");
    if (chunks > MaxInputSlices)
        throw Error("File \"" + source + "\" would be split into " + GroupDigits(chunks, separator) +
                    " files; recovery data covers at most " + GroupDigits(MaxInputSlices, separator) +
                    " chunks. Choose a larger chunk size.");
    plan.chunks = static_cast<std::uint32_t>(chunks);
    const std::int64_t largest = std::min(sourceSize, chunkBytes);
    // PAR2 wants slice sizes in multiples of 4: a largest chunk of 10 bytes gives slices of 12. A
    // file smaller than one chunk sets the size by its own length.
    plan.sliceSize = static_cast<std::uint64_t>((largest + 3) / 4 * 4);
    plan.recoverySlices = static_cast<std::uint32_t>(std::clamp<std::int64_t>(lostChunks, 0, chunks));
    // With no recovery slices there are no volumes, and the loop that divides by their number does
    // not run.
    const std::uint32_t volumes = std::min(plan.recoverySlices, MaxVolumes);
    std::uint32_t exponent = 0;
    for (std::uint32_t v = 0; v < volumes; ++v) {
        // The first volumes take one more where the slices do not divide evenly.
        const std::uint32_t count = plan.recoverySlices / volumes + (v < plan.recoverySlices % volumes ? 1 : 0);
        // 10 slices over 4 volumes come out as 3, 3, 2 and 2, starting at exponents 0, 3, 6 and 8,
        // so no exponent is used twice.
        plan.volumes.push_back({exponent, count});
        exponent += count;
    }
    return plan;
}

std::string IndexPath(const std::string& folderAndName) {
    return folderAndName + ".par2";
}

std::vector<std::string> VolumePaths(const std::string& folderAndName, const RecoveryPlan& plan) {
    std::uint32_t largestFirst = 0;
    std::uint32_t largestCount = 0;
    for (const auto& volume : plan.volumes) {
        largestFirst = std::max(largestFirst, volume.firstExponent);
        largestCount = std::max(largestCount, volume.count);
    }
    // One width for all names makes their name order the order of the exponents: volumes of 12 and
    // 11 slices are called ".vol00+12.par2" and ".vol12+11.par2".
    const std::size_t firstWidth = std::to_string(largestFirst).size();
    const std::size_t countWidth = std::to_string(largestCount).size();
    std::vector<std::string> paths;
    for (const auto& volume : plan.volumes)
        paths.push_back(folderAndName + ".vol" + Padded(volume.firstExponent, firstWidth) + "+" +
                        Padded(volume.count, countWidth) + ".par2");
    return paths;
}

} // namespace tolvar::recovery
