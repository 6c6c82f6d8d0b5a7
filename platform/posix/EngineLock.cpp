#include "platform/EngineLock.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace orv {

// A recursive lock with time-out built from a plain mutex and a condition variable: the
// standard recursive_timed_mutex waits through pthread_mutex_clocklock, which the thread
// sanitizer of our toolchain cannot see, so it would report every block as a race.
//
// Like a Windows mutex, a lock whose owning thread ends without releasing it is abandoned and
// goes to the next waiter, so a waiter without time limit (suspend, the destructor) cannot hang.
// Each thread keeps the locks it holds in a list threaded through them, found through a
// thread-specific key whose destructor abandons what is left when the thread ends; taking a lock
// allocates nothing.
struct EngineLock::Impl {
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id owner;
    uint32_t depth = 0;
    Impl* nextHeld = nullptr;  // the owner thread's next held lock
};

namespace {

using Impl = EngineLock::Impl;

void abandonHeldLocks(void* first);

// The thread-specific list heads; the key goes when the module is unloaded.
class HeldLocks {
public:
    static HeldLocks& instance() {
        static HeldLocks held;
        return held;
    }
    bool valid() const { return valid_; }
    Impl* first() const { return static_cast<Impl*>(pthread_getspecific(key_)); }
    bool setFirst(Impl* lock) { return pthread_setspecific(key_, lock) == 0; }

    // Called by the owner thread only.
    void unlink(Impl* lock) {
        Impl* head = first();
        if (head == lock) {
            setFirst(lock->nextHeld);
        } else {
            for (Impl* at = head; at; at = at->nextHeld) {
                if (at->nextHeld == lock) {
                    at->nextHeld = lock->nextHeld;
                    break;
                }
            }
        }
        lock->nextHeld = nullptr;
    }

private:
    HeldLocks() : valid_(pthread_key_create(&key_, abandonHeldLocks) == 0) {}
    ~HeldLocks() {
        if (valid_) pthread_key_delete(key_);
    }
    pthread_key_t key_{};
    bool valid_;
};

// Runs as a thread ends with locks still held: each goes free as if released, and one waiter
// takes it.
void abandonHeldLocks(void* first) {
    for (Impl* lock = static_cast<Impl*>(first); lock;) {
        std::unique_lock<std::mutex> guard(lock->mutex);
        Impl* const next = lock->nextHeld;
        lock->nextHeld = nullptr;
        lock->depth = 0;
        lock->owner = std::thread::id();
        lock->released.notify_one();
        guard.unlock();
        lock = next;
    }
}

}  // namespace

EngineLock::EngineLock() : impl_(new (std::nothrow) Impl) {
    if (!HeldLocks::instance().valid()) impl_.reset();
}

EngineLock::~EngineLock() {
    // Destroyed by a thread that still holds it: its list must not keep the pointer.
    if (impl_ && impl_->depth > 0 && impl_->owner == std::this_thread::get_id()) HeldLocks::instance().unlink(impl_.get());
}

bool EngineLock::acquire(uint32_t timeoutMs) {
    if (!impl_) return false;
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(impl_->mutex);
    if (impl_->depth > 0 && impl_->owner == self) {
        ++impl_->depth;
        return true;
    }
    const auto isFree = [this] { return impl_->depth == 0; };
    if (timeoutMs == kNoTimeLimit)
        impl_->released.wait(guard, isFree);
    else if (!impl_->released.wait_for(guard, std::chrono::milliseconds(timeoutMs), isFree))
        return false;
    HeldLocks& held = HeldLocks::instance();
    impl_->nextHeld = held.first();
    if (!held.setFirst(impl_.get())) {
        // Without the record the lock could not be abandoned: refuse it rather than risk a hang.
        impl_->nextHeld = nullptr;
        impl_->released.notify_one();
        return false;
    }
    impl_->owner = self;
    impl_->depth = 1;
    return true;
}

void EngineLock::release() {
    if (!impl_) return;
    std::unique_lock<std::mutex> guard(impl_->mutex);
    // Only the owner may release; anything else is a caller's mistake and changes nothing.
    if (impl_->depth == 0 || impl_->owner != std::this_thread::get_id()) return;
    if (--impl_->depth == 0) {
        HeldLocks::instance().unlink(impl_.get());
        impl_->owner = std::thread::id();
        // Notified under the mutex: a waiter that then destroys the lock (the destructor of
        // the effect) cannot run before this thread has stopped touching it.
        impl_->released.notify_one();
    }
}

}  // namespace orv
