#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvar::recovery {

// Sums of many equal-sized regions of files, each region multiplied by a
// factor per sum (GF(2^16)): the arithmetic of making recovery slices and
// of rebuilding lost ones. The regions are read a stripe at a time, so that
// memory stays bounded whatever the region size: at most about
// MemoryBudget, however many sums and regions there are. The regions are
// shared out over the processor's cores.
struct SumInput {
    std::string path;
    std::int64_t offset = 0;            // where the region starts in the file
    std::uint64_t length = 0;           // bytes of it the file holds; the rest reads as zeros
    std::vector<std::uint16_t> factors; // one per sum
};

class StripedSum {
public:
    static constexpr std::uint64_t MemoryBudget = 40 * 1024 * 1024;

    // Regions of `regionBytes` (even) each; `sums` sums.
    StripedSum(std::vector<SumInput> inputs, std::size_t sums, std::uint64_t regionBytes);

    // Sees every input's bytes as read, stripe by stripe and in order within
    // an input (zeros past its length not included); called on worker
    // threads, never twice at once for one input.
    using InputObserver = std::function<void(std::size_t input, const unsigned char* data, std::size_t count)>;
    // Takes the sums' bytes of one stripe, at `offset` in the region, in order.
    using SumSink =
        std::function<void(std::size_t sum, std::uint64_t offset, const unsigned char* data, std::size_t count)>;
    // Between stripes: the bytes read so far and in all; false to stop.
    using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

    // False when `progress` stopped it. Throws tolvar::Error when an input
    // cannot be read, or holds fewer bytes than its length.
    bool run(const InputObserver& observe, const SumSink& sink, const Progress& progress);

    std::uint64_t stripeBytes() const { return stripe_; }

private:
    struct Worker;
    void runWorker(Worker& worker, std::uint64_t offset, std::size_t count, const InputObserver& observe);

    std::vector<SumInput> inputs_;
    std::size_t sums_;
    std::uint64_t regionBytes_;
    std::size_t workers_;
    std::uint64_t stripe_;
};

} // namespace tolvar::recovery
