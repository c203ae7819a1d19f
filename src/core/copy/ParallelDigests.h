#pragma once

#include "copy/Digest.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolvar {

// Which results of a digest to take: those ready now, or every one asked for,
// waiting for those still being computed.
enum class ResultsToTake { Ready, AllAskedFor };

// Several digests over one stream of bytes, each computed on a thread of its
// own while the caller goes on copying: a join checks every chunk and the
// whole file, so each byte is hashed twice, and the copying itself would
// otherwise wait for both.
//
// The bytes are copied into a ring of slots (SlotCount x SlotBytes, small
// enough to stay in the processor's cache while they are hashed), which
// bounds the memory; add() waits only when every slot is still being hashed.
class ParallelDigests {
public:
    static constexpr std::size_t SlotBytes = 256 * 1024;
    static constexpr std::size_t SlotCount = 24;

    explicit ParallelDigests(std::vector<std::unique_ptr<Digest>> digests);
    ~ParallelDigests();
    ParallelDigests(const ParallelDigests&) = delete;
    ParallelDigests& operator=(const ParallelDigests&) = delete;

    // Hands the bytes to every digest.
    void add(const unsigned char* data, std::size_t count);
    // Hands `count` zero bytes (a hole) to every digest.
    void addZeros(std::int64_t count);

    // Ends what digest `index` has taken so far as one result and starts it
    // afresh, without waiting for it: the copying goes on.
    void finishLater(std::size_t index);
    // The results of finishLater(index), oldest first: those ready, or all.
    std::vector<std::string> takeResults(std::size_t index, ResultsToTake which);
    // finishLater(index) and its result.
    std::string finish(std::size_t index);

private:
    struct Event {
        enum class Kind { Data, Zeros, Finish, Stop } kind;
        std::size_t slot = 0;
        std::int64_t count = 0;
    };
    struct Worker {
        std::unique_ptr<Digest> digest;
        std::deque<Event> queue;
        std::condition_variable queued;
        std::deque<std::string> results;
        std::size_t resultsOwed = 0; // finishes asked for and not yet taken
        std::thread thread;
    };

    void work(Worker& worker);
    void postToAll(const Event& event);
    std::size_t takeFreeSlot(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable progressed_; // a slot was freed or a result came
    std::vector<std::unique_ptr<unsigned char[]>> slots_;
    std::vector<std::size_t> slotUsers_; // digests that have still to hash each slot
    std::size_t nextSlot_ = 0;
    std::deque<Worker> workers_;
};

} // namespace tolvar
