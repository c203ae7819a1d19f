/*
 * Runs each digest on a thread of its own while the caller goes on copying. Data is copied once
 * into a ring of shared slots, and every worker gets an event naming the slot; a slot is reused
 * only after all workers have read it, which also holds the caller back when a digest lags. Events
 * are handled in the order queued, so a finish covers just the bytes added before it. One mutex
 * guards the queues, slot counts and results, but hashing runs outside it.
 */
#include "copy/ParallelDigests.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tolvar {

ParallelDigests::ParallelDigests(std::vector<std::unique_ptr<Digest>> digests) : slotUsers_(SlotCount, 0) {
    for (std::size_t i = 0; i < SlotCount; ++i)
        slots_.push_back(std::make_unique<unsigned char[]>(SlotBytes));
    for (auto& digest : digests)
        workers_.emplace_back().digest = std::move(digest);
    // Threads start only after every worker has been added, since each holds a reference to its
    // own element.
    for (Worker& worker : workers_)
        worker.thread = std::thread([this, &worker] { work(worker); });
}

ParallelDigests::~ParallelDigests() {
    // Stop queues behind earlier events, so a worker hashes what is left before it exits and can
    // be joined.
    postToAll({Event::Kind::Stop});
    for (Worker& worker : workers_)
        worker.thread.join();
}

void ParallelDigests::postToAll(const Event& event) {
    {
        std::lock_guard lock(mutex_);
        for (Worker& worker : workers_)
            worker.queue.push_back(event);
    }
    for (Worker& worker : workers_)
        worker.queued.notify_one();
}

std::size_t ParallelDigests::takeFreeSlot(std::unique_lock<std::mutex>& lock) {
    const std::size_t slot = nextSlot_;
    // Slots are handed out in ring order, so this waits for the oldest one even if another is
    // free.
    progressed_.wait(lock, [&] { return slotUsers_[slot] == 0; });
    nextSlot_ = (nextSlot_ + 1) % SlotCount;
    return slot;
}

void ParallelDigests::add(const unsigned char* data, std::size_t count) {
    while (count > 0) {
        const std::size_t piece = std::min(count, SlotBytes);
        std::size_t slot = 0;
        {
            std::unique_lock lock(mutex_);
            slot = takeFreeSlot(lock);
        }
        std::memcpy(slots_[slot].get(), data, piece); // no worker holds this slot
        {
            std::lock_guard lock(mutex_);
            // The count is set under the same lock as the events are queued, so no worker can
            // decrement it before it is complete.
            slotUsers_[slot] = workers_.size();
            for (Worker& worker : workers_)
                worker.queue.push_back({Event::Kind::Data, slot, static_cast<std::int64_t>(piece)});
        }
        for (Worker& worker : workers_)
            worker.queued.notify_one();
        data += piece;
        count -= piece;
    }
}

void ParallelDigests::addZeros(std::int64_t count) {
    if (count > 0)
        postToAll({Event::Kind::Zeros, 0, count});
}

void ParallelDigests::finishLater(std::size_t index) {
    Worker& worker = workers_.at(index);
    {
        std::lock_guard lock(mutex_);
        worker.queue.push_back({Event::Kind::Finish});
        ++worker.resultsOwed;
    }
    worker.queued.notify_one();
}

std::vector<std::string> ParallelDigests::takeResults(std::size_t index, ResultsToTake which) {
    Worker& worker = workers_.at(index);
    std::unique_lock lock(mutex_);
    // Owed counts the results asked for and not yet taken. With three asked for and two ready,
    // taking the ready ones leaves one owed, and a later wait for all ends when that one arrives.
    if (which == ResultsToTake::AllAskedFor)
        progressed_.wait(lock, [&] { return worker.results.size() == worker.resultsOwed; });
    std::vector<std::string> ready(std::make_move_iterator(worker.results.begin()),
                                   std::make_move_iterator(worker.results.end()));
    worker.results.clear();
    worker.resultsOwed -= ready.size();
    return ready;
}

std::string ParallelDigests::finish(std::size_t index) {
    finishLater(index);
    // The last result is the one just requested; earlier ones not yet taken are discarded with the
    // list.
    return takeResults(index, ResultsToTake::AllAskedFor).back();
}

void ParallelDigests::work(Worker& worker) {
    for (;;) {
        std::unique_lock lock(mutex_);
        worker.queued.wait(lock, [&] { return !worker.queue.empty(); });
        const Event event = worker.queue.front();
        worker.queue.pop_front();
        // Hashing without the lock lets the other workers and the caller proceed meanwhile.
        lock.unlock();
        switch (event.kind) {
        case Event::Kind::Stop: return;
        case Event::Kind::Data:
            worker.digest->update(slots_[event.slot].get(), static_cast<std::size_t>(event.count));
            lock.lock();
            // Only the last reader frees the slot and goes on to wake the waiters; for the others,
            // leaving the iteration releases the lock.
            if (--slotUsers_[event.slot] != 0)
                continue; // another digest still reads the slot
            break;
        case Event::Kind::Zeros: worker.digest->updateZeros(event.count); continue;
        case Event::Kind::Finish: {
            std::string result = worker.digest->finish();
            lock.lock();
            worker.results.push_back(std::move(result));
            break;
        }
        }
        lock.unlock();
        progressed_.notify_all();
    }
}

} // namespace tolvar
