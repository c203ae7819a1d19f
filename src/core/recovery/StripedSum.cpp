/*
 * Computes several GF(2^16) sums over equal-sized file regions, one stripe of bytes at a time. For
 * each stripe, run gives every worker a contiguous range of inputs, and runWorker reads those
 * inputs and accumulates their products in buffers of its own, so the sums need no lock. Once the
 * threads have joined, run rethrows a stored failure, or folds the partial sums into worker 0's
 * buffers and passes them to the sink. The constructor fixes the stripe size that bounds those
 * buffers.
 */
#include "recovery/StripedSum.h"

#include "Error.h"
#include "files/FileIO.h"
#include "recovery/GaloisField.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

namespace tolvar::recovery {

struct StripedSum::Worker {
    std::size_t firstInput = 0;
    std::size_t endInput = 0;
    std::vector<unsigned char> input;
    std::vector<std::vector<unsigned char>> sums;
    std::exception_ptr failure;
};

namespace {

std::size_t WorkerCount(std::size_t inputs) {
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // 16 cores and 3 inputs give 3 workers. No inputs still give 1, because the constructor and
    // run divide by this count.
    return std::max<std::size_t>(1, std::min({cores, inputs, std::size_t{8}}));
}

// Addition in GF(2^16) is XOR, so the workers' partial sums can be combined in any order.
void AddInto(std::vector<unsigned char>& target, const std::vector<unsigned char>& source, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        target[k] ^= source[k];
}

} // namespace

StripedSum::StripedSum(std::vector<SumInput> inputs, std::size_t sums, std::uint64_t regionBytes)
    : inputs_(std::move(inputs)), sums_(sums), regionBytes_(regionBytes), workers_(WorkerCount(inputs_.size())) {
    // Each worker holds one input stripe and its own stripe of every sum.
    const std::uint64_t perStripe = MemoryBudget / (workers_ * (sums_ + 1));
    const std::uint64_t cap = std::min<std::uint64_t>(std::uint64_t{1} << 20, (regionBytes_ + 3) / 4 * 4);
    // The floor of 4 keeps run's loop advancing even with a huge number of sums. With 8 workers
    // and 99 sums the budget allows 41943040 / 800 = 52428 bytes; a region of 10 bytes gives a cap
    // of 12 and a single stripe.
    stripe_ = std::max<std::uint64_t>(4, std::min(perStripe, cap) / 4 * 4);
}

void StripedSum::runWorker(Worker& worker, std::uint64_t offset, std::size_t count, const InputObserver& observe) {
    try {
        for (auto& sum : worker.sums)
            std::memset(sum.data(), 0, count);
        const RegionKernel& kernel = DefaultKernel();
        for (std::size_t i = worker.firstInput; i < worker.endInput; ++i) {
            const SumInput& input = inputs_[i];
            // An input of length 10 at offset 8 with count 8 has 2 bytes left to read; one that
            // ended earlier is not opened at all.
            const std::uint64_t stored =
                input.length > offset ? std::min<std::uint64_t>(input.length - offset, count) : 0;
            if (stored > 0) {
                InputFile file(input.path);
                const std::size_t got =
                    file.readAt(input.offset + static_cast<std::int64_t>(offset), worker.input.data(), stored);
                if (got != stored)
                    ThrowFileError(FileOperation::Read, input.path, FileErrorKind::ReadBeyondEnd,
                                   "The file is shorter than when the run began");
                if (observe)
                    observe(i, worker.input.data(), stored);
            }
            // The buffer still holds bytes of the previous input or stripe, which would otherwise
            // be multiplied into the sums.
            std::memset(worker.input.data() + stored, 0, count - stored);
            for (std::size_t s = 0; s < sums_; ++s)
                kernel.multiplyAdd(worker.input.data(), worker.sums[s].data(), (count + 1) / 2 * 2, input.factors[s]);
        }
    } catch (...) {
        // An exception leaving a thread's function would end the program, so it is kept here for
        // run to rethrow.
        worker.failure = std::current_exception();
    }
}

bool StripedSum::run(const InputObserver& observe, const SumSink& sink, const Progress& progress) {
    std::vector<Worker> workers(workers_);
    for (std::size_t w = 0; w < workers_; ++w) {
        // 10 inputs over 4 workers give the ranges 0-2, 2-5, 5-7 and 7-10, end excluded: no gap
        // and no overlap.
        workers[w].firstInput = inputs_.size() * w / workers_;
        workers[w].endInput = inputs_.size() * (w + 1) / workers_;
        workers[w].input.resize(stripe_);
        workers[w].sums.assign(sums_, std::vector<unsigned char>(stripe_));
    }
    std::uint64_t total = 0;
    for (const auto& input : inputs_)
        total += input.length;
    std::uint64_t done = 0;
    for (std::uint64_t offset = 0; offset < regionBytes_; offset += stripe_) {
        const auto count = static_cast<std::size_t>(std::min(stripe_, regionBytes_ - offset));
        {
            // The jthread destructors join at the end of this block, so the sums and failures
            // below are read only after every worker has finished.
            std::vector<std::jthread> threads;
            for (std::size_t w = 1; w < workers_; ++w)
                threads.emplace_back([&, w] { runWorker(workers[w], offset, count, observe); });
            runWorker(workers[0], offset, count, observe);
        }
        for (const auto& worker : workers)
            if (worker.failure)
                std::rethrow_exception(worker.failure);
        for (std::size_t s = 0; s < sums_; ++s) {
            for (std::size_t w = 1; w < workers_; ++w)
                AddInto(workers[0].sums[s], workers[w].sums[s], count);
            sink(s, offset, workers[0].sums[s].data(), count);
        }
        for (const auto& input : inputs_)
            done += input.length > offset ? std::min<std::uint64_t>(input.length - offset, count) : 0;
        if (progress && !progress(done, total))
            return false;
    }
    return true;
}

} // namespace tolvar::recovery
