#pragma once

#include "Digest.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvar {

// Several digests over one stream of bytes, each computed on a thread of its
// own while the caller goes on copying: a join checks every chunk and the
// whole file, so each byte is hashed twice, and the copying itself would
// otherwise wait for both.
//
// The bytes are copied into a small ring of slots (SlotCount x SlotBytes),
// which bounds the memory; add() waits when every slot is still being hashed.
class ParallelDigests {
public:
    static constexpr std::size_t SlotBytes = 1024 * 1024;
    static constexpr std::size_t SlotCount = 6;

    explicit ParallelDigests(std::vector<std::unique_ptr<Digest>> digests);
    ~ParallelDigests();
    ParallelDigests(const ParallelDigests&) = delete;
    ParallelDigests& operator=(const ParallelDigests&) = delete;

    // Hands the bytes to every digest.
    void add(const unsigned char* data, std::size_t count);
    // Hands `count` zero bytes (a hole) to every digest.
    void addZeros(std::int64_t count);
    // Waits until digest `index` has taken everything handed so far; returns
    // its result and starts it afresh.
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
        std::optional<std::string> result;
        std::thread thread;
    };

    void work(Worker& worker);
    void post(Worker& worker, const Event& event);
    std::size_t takeFreeSlot(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<unsigned char[]>> slots_;
    std::vector<std::size_t> slotUsers_; // digests that have still to hash each slot
    std::size_t nextSlot_ = 0;
    std::vector<Worker> workers_;
};

} // namespace tolvar
