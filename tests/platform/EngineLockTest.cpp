#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/EngineLock.h"

namespace {

TEST(EngineLock, RecursiveForItsOwner) {
    orv::EngineLock lock;
    ASSERT_TRUE(lock.acquire(orv::EngineLock::kNoTimeLimit));
    ASSERT_TRUE(lock.acquire(1000));
    lock.release();
    // Still held once: another thread cannot have it.
    bool other = true;
    std::thread([&] { other = lock.acquire(20); }).join();
    EXPECT_FALSE(other);
    lock.release();
    std::thread([&] {
        other = lock.acquire(20);
        if (other) lock.release();
    }).join();
    EXPECT_TRUE(other);
}

TEST(EngineLock, WaitRunsOutWhileAnotherThreadHoldsIt) {
    orv::EngineLock lock;
    std::atomic<bool> held{false}, done{false};
    std::thread holder([&] {
        lock.acquire(orv::EngineLock::kNoTimeLimit);
        held = true;
        while (!done) std::this_thread::yield();
        lock.release();
    });
    while (!held) std::this_thread::yield();
    EXPECT_FALSE(lock.acquire(30));
    done = true;
    holder.join();
    EXPECT_TRUE(lock.acquire(1000));
    lock.release();
}

TEST(EngineLock, ReleaseByANonOwnerChangesNothing) {
    orv::EngineLock lock;
    lock.release();  // never acquired
    ASSERT_TRUE(lock.acquire(orv::EngineLock::kNoTimeLimit));
    std::thread([&] { lock.release(); }).join();
    bool other = true;
    std::thread([&] { other = lock.acquire(20); }).join();
    EXPECT_FALSE(other);
    lock.release();
}

TEST(EngineLock, GuardReleasesOnlyWhatItGot) {
    orv::EngineLock lock;
    {
        orv::EngineLockGuard guard(lock, 100);
        EXPECT_TRUE(guard.held());
    }
    bool other = false;
    std::thread([&] {
        orv::EngineLockGuard guard(lock, 100);
        other = guard.held();
    }).join();
    EXPECT_TRUE(other);
}

// A thread that ends while it holds locks (one of them twice) abandons them: each goes to the
// next caller at once, as a Windows mutex does, and then works as before.
TEST(EngineLock, LockOfAThreadThatEndedGoesToTheNextCaller) {
    orv::EngineLock first, second;
    std::thread([&] {
        ASSERT_TRUE(first.acquire(orv::EngineLock::kNoTimeLimit));
        ASSERT_TRUE(first.acquire(orv::EngineLock::kNoTimeLimit));
        ASSERT_TRUE(second.acquire(orv::EngineLock::kNoTimeLimit));
    }).join();
    for (orv::EngineLock* lock : {&first, &second}) {
        ASSERT_TRUE(lock->acquire(5000));
        bool other = true;
        std::thread([&] { other = lock->acquire(20); }).join();
        EXPECT_FALSE(other) << "taken over, the lock is held by its new owner";
        lock->release();
        std::thread([&] {
            other = lock->acquire(20);
            if (other) lock->release();
        }).join();
        EXPECT_TRUE(other);
    }
}

// A caller already waiting when the owner ends gets the lock (suspend and the destructor of the
// effect wait so); its wait is bounded here only to keep the test from hanging.
TEST(EngineLock, WaiterGetsTheLockWhenTheOwnerEnds) {
    orv::EngineLock lock;
    std::atomic<bool> ownerHolds{false}, ownerMayEnd{false};
    std::thread owner([&] {
        lock.acquire(orv::EngineLock::kNoTimeLimit);
        ownerHolds = true;
        while (!ownerMayEnd) std::this_thread::yield();
    });
    // The waiter starts only once the owner holds the lock, or it could simply get there first.
    while (!ownerHolds) std::this_thread::yield();
    std::future<bool> waiter = std::async(std::launch::async, [&] {
        const bool got = lock.acquire(20000);
        if (got) lock.release();
        return got;
    });
    // The waiter cannot have the lock while the owner lives.
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    ownerMayEnd = true;
    owner.join();
    EXPECT_TRUE(waiter.get());
}

}  // namespace
