/*
 * Feeds one stream of bytes to several digests, each on its own thread. add() copies the data into
 * a ring slot and queues an event for each worker; work() takes its events in order, hashes
 * outside the lock and counts the slot down, which lets add() reuse it. One mutex guards the
 * queues, slot counts and results, and one condition variable signals their changes. Queue order
 * is stream order, so the feeding calls must come from one thread at a time.
 */
#include "ParallelDigests.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tolvar {

ParallelDigests::ParallelDigests(std::vector<std::unique_ptr<Digest>> digests)
    : slotUsers_(SlotCount, 0), workers_(digests.size()) {
    for (std::size_t i = 0; i < SlotCount; ++i)
        slots_.push_back(std::make_unique<unsigned char[]>(SlotBytes));
    for (std::size_t i = 0; i < workers_.size(); ++i)
        workers_[i].digest = std::move(digests[i]);
    // Started last, because each thread keeps a reference to its Worker: workers_ must be complete
    // by now and not be resized afterwards.
    for (Worker& worker : workers_)
        worker.thread = std::thread([this, &worker] { work(worker); });
}

ParallelDigests::~ParallelDigests() {
    {
        std::lock_guard lock(mutex_);
        // Stop queues behind earlier events, so those are still hashed before the thread ends.
        for (Worker& worker : workers_)
            worker.queue.push_back({Event::Kind::Stop});
    }
    changed_.notify_all();
    for (Worker& worker : workers_)
        worker.thread.join();
}

std::size_t ParallelDigests::takeFreeSlot(std::unique_lock<std::mutex>& lock) {
    const std::size_t slot = nextSlot_;
    // Waits for this very slot even when another is free, which keeps the ring in order: after
    // slot 5 comes slot 0.
    changed_.wait(lock, [&] { return slotUsers_[slot] == 0; });
    nextSlot_ = (nextSlot_ + 1) % SlotCount;
    return slot;
}

void ParallelDigests::post(Worker& worker, const Event& event) {
    worker.queue.push_back(event);
}

void ParallelDigests::add(const unsigned char* data, std::size_t count) {
    while (count > 0) {
        const std::size_t piece = std::min(count, SlotBytes);
        std::unique_lock lock(mutex_);
        const std::size_t slot = takeFreeSlot(lock);
        lock.unlock(); // the copy needs no lock: no worker holds this slot
        std::memcpy(slots_[slot].get(), data, piece);
        lock.lock();
        // Set under the same lock as the posts, so no worker can count the slot down before its
        // count is there.
        slotUsers_[slot] = workers_.size();
        for (Worker& worker : workers_)
            post(worker, {Event::Kind::Data, slot, static_cast<std::int64_t>(piece)});
        lock.unlock();
        changed_.notify_all();
        data += piece;
        count -= piece;
    }
}

void ParallelDigests::addZeros(std::int64_t count) {
    if (count <= 0)
        return;
    {
        std::lock_guard lock(mutex_);
        for (Worker& worker : workers_)
            post(worker, {Event::Kind::Zeros, 0, count});
    }
    changed_.notify_all();
}

std::string ParallelDigests::finish(std::size_t index) {
    Worker& worker = workers_.at(index);
    std::unique_lock lock(mutex_);
    worker.result.reset();
    // Queued behind everything handed over so far, so the result covers all of it.
    post(worker, {Event::Kind::Finish});
    changed_.notify_all();
    changed_.wait(lock, [&] { return worker.result.has_value(); });
    return *std::exchange(worker.result, std::nullopt);
}

void ParallelDigests::work(Worker& worker) {
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !worker.queue.empty(); });
        const Event event = worker.queue.front();
        worker.queue.pop_front();
        lock.unlock();
        switch (event.kind) {
        case Event::Kind::Stop: return;
        case Event::Kind::Data:
            worker.digest->update(slots_[event.slot].get(), static_cast<std::size_t>(event.count));
            lock.lock();
            --slotUsers_[event.slot];
            break;
        case Event::Kind::Zeros:
            worker.digest->updateZeros(event.count);
            lock.lock();
            break;
        case Event::Kind::Finish: {
            std::string result = worker.digest->finish();
            lock.lock();
            worker.result = std::move(result);
            break;
        }
        }
        lock.unlock();
        // Wakes every waiter, since add(), finish() and idle workers wait on the same variable for
        // different conditions.
        changed_.notify_all();
    }
}

} // namespace tolvar
