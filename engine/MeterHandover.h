#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace orv {

// The hand-over of the meter readings between the audio thread, which publishes them after the
// runs it measures, and one reader on another thread, which reads them and so closes the interval.
//
// One word carries both sides' marks. The reader announces itself before it reads and, when
// done, marks what it read as read; the audio thread never publishes while a read is announced
// (it keeps the runs for its next publication) and never waits. So a read sees exactly the latest
// publication, and the audio thread, taking the mark as it starts the next one, knows that
// everything measured since was not read: no sample's peak is dropped or read twice.
class MeterHandover {
public:
    enum Request : uint32_t { kIntervalRead = 1, kGainReductionReset = 2 };

    // With the engine lock held: drops every request.
    void reset() { state_.store(0, std::memory_order_relaxed); }

    // Audio thread: false while a read is in progress (nothing may be stored then); otherwise the
    // requests made since the previous publication, which endPublication then clears.
    // Acquire: the reader's loads come before the stores that follow.
    bool beginPublication(uint32_t& taken) {
        // Looked at first, so that a read in progress is not held up by a mark that is taken back.
        if (state_.load(std::memory_order_relaxed) & kReading) return false;
        const uint32_t seen = state_.fetch_or(kWriting, std::memory_order_acquire);
        if (seen & kReading) {
            state_.fetch_and(~kWriting, std::memory_order_relaxed);
            return false;
        }
        taken = seen & (kIntervalRead | kGainReductionReset);
        return true;
    }
    // Release: the stored values come before a reader's loads.
    void endPublication(uint32_t taken) { state_.fetch_and(~(kWriting | taken), std::memory_order_release); }

    // The reader: runs read (the loads of the published values) between its announcement and its
    // mark. A publication being stored is waited for; it is a few stores long, but if the audio
    // thread stalls inside it the wait gives up and the values are read unmarked: the interval
    // then stays open, and the next read-out includes them again instead of losing any.
    template <typename Read>
    void readAndClose(Read&& read) {
        uint32_t seen = state_.fetch_or(kReading, std::memory_order_acquire);
        for (int waits = 0; (seen & kWriting) && waits < kMaxWaits; ++waits) {
            if (waits >= kSpins) std::this_thread::yield();
            seen = state_.load(std::memory_order_acquire);
        }
        read();
        if (!(seen & kWriting)) state_.fetch_or(kIntervalRead, std::memory_order_relaxed);
        // Release: the loads are done before the audio thread stores again.
        state_.fetch_and(~kReading, std::memory_order_release);
    }

    // Any thread: the next publication starts the gain reductions over.
    void requestGainReductionReset() { state_.fetch_or(kGainReductionReset, std::memory_order_relaxed); }

private:
    static constexpr uint32_t kWriting = 4;
    static constexpr uint32_t kReading = 8;
    static constexpr int kSpins = 256;
    static constexpr int kMaxWaits = 1 << 20;

    std::atomic<uint32_t> state_{0};
};

}  // namespace orv
