// The process entries as a host drives them: latency, both precisions, odd buffers, threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "support/MirroredMemory.h"
#include "support/VstHost.h"

using orvtest::TestHost;

namespace {

template <typename Sample>
std::vector<Sample> impulseAt(size_t length, size_t at, Sample height = Sample(0.5)) {
    std::vector<Sample> v(length, Sample(0));
    v[at] = height;
    return v;
}

template <typename Sample>
size_t firstNonZero(const std::vector<Sample>& v) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] != Sample(0)) return i;
    return v.size();
}

template <typename Sample>
class ProcessEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.open());
        host.setParameter(8, 0.0f);  // bypass: the delayed input, whatever the limiter does
    }
    TestHost host;
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ProcessEntry, SampleTypes);

TYPED_TEST(ProcessEntry, ImpulseComesOutAfterTheReportedLatency) {
    const int32_t latency = this->host.effect()->initialDelay;
    ASSERT_EQ(latency, 159);
    for (int32_t block : {1, 64, 159, 160, 512, 4096}) {
        this->host.dispatch(effMainsChanged, 0, 0);
        const auto in = impulseAt<TypeParam>(5000, 100);
        std::vector<TypeParam> outL, outR;
        this->host.process(in, in, outL, outR, block);
        EXPECT_EQ(firstNonZero(outL), 100u + latency) << "block " << block;
        EXPECT_EQ(firstNonZero(outR), 100u + latency) << "block " << block;
    }
}

TYPED_TEST(ProcessEntry, OnlyInputZeroConnectedFeedsBothChannels) {
    this->host.input1Connected = false;
    const auto left = impulseAt<TypeParam>(600, 10);
    const auto right = impulseAt<TypeParam>(600, 20);
    std::vector<TypeParam> outL, outR;
    this->host.process(left, right, outL, outR);
    EXPECT_EQ(outL, outR);
    EXPECT_EQ(firstNonZero(outR), 10u + 159u);
}

TYPED_TEST(ProcessEntry, OnlyOutputZeroConnectedCarriesTheLeftResult) {
    this->host.output1Connected = false;
    const auto left = impulseAt<TypeParam>(600, 10, TypeParam(0.25));
    const auto right = impulseAt<TypeParam>(600, 20, TypeParam(0.75));
    std::vector<TypeParam> outL(600), outR(600, TypeParam(9));
    TypeParam* ins[2] = {const_cast<TypeParam*>(left.data()), const_cast<TypeParam*>(right.data())};
    TypeParam* outs[2] = {outL.data(), outR.data()};
    this->host.processBlock(ins, outs, 600);
    EXPECT_EQ(firstNonZero(outL), 10u + 159u);
    EXPECT_EQ(outL[169], TypeParam(0.25));
    EXPECT_EQ(outR[0], TypeParam(9));  // never written
}

TYPED_TEST(ProcessEntry, NullAndEmptyBuffersGiveDefinedResults) {
    std::vector<TypeParam> in(64, TypeParam(0.5)), outL(64, TypeParam(3)), outR(64, TypeParam(3));
    TypeParam* ins[2] = {in.data(), in.data()};
    TypeParam* outs[2] = {outL.data(), outR.data()};
    TypeParam* nullIns[2] = {nullptr, nullptr};
    TypeParam* rightOnlyNull[2] = {in.data(), nullptr};
    this->host.processBlock(ins, outs, 0);
    this->host.processBlock(ins, outs, -5);
    EXPECT_EQ(outL[0], TypeParam(3));
    this->host.processBlock(static_cast<TypeParam**>(nullptr), outs, 64);
    this->host.processBlock(ins, static_cast<TypeParam**>(nullptr), 64);
    this->host.processBlock(nullIns, outs, 64);  // no input: silence
    EXPECT_EQ(outL[0], TypeParam(0));
    EXPECT_EQ(outR[63], TypeParam(0));
    // A null right pointer falls back to channel 0.
    std::fill(outL.begin(), outL.end(), TypeParam(3));
    TypeParam* outsRightNull[2] = {outL.data(), nullptr};
    this->host.processBlock(rightOnlyNull, outsRightNull, 64);
    EXPECT_NE(outL[0], TypeParam(3));
}

// An empty block changes nothing, wherever it comes: in particular not the "gains start at
// their targets" state of the first block after a suspend, which a host that restores a lower
// "Output" after the suspend relies on to keep the new ceiling from the first sample.
template <typename Sample>
std::vector<Sample> restoreOutputAfterSuspend(bool withEmptyBlocks) {
    TestHost host;
    EXPECT_TRUE(host.open());
    std::vector<Sample> loud(4096), outL, outR;
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = Sample(0.9 * std::sin(0.05 * static_cast<double>(i)));
    auto empty = [&] {
        Sample* ins[2] = {loud.data(), loud.data()};
        Sample* outs[2] = {outL.data(), outR.data()};
        if (withEmptyBlocks) host.processBlock(ins, outs, 0);
    };
    host.setParameter(0, 1.0f);  // "Output" 0 dB
    host.process(loud, loud, outL, outR, 512);
    empty();
    host.dispatch(effMainsChanged, 0, 0);
    empty();
    host.setParameter(0, 0.0f);  // -12 dB: a ceiling of 0.25
    empty();
    host.dispatch(effMainsChanged, 0, 1);
    empty();
    host.process(loud, loud, outL, outR, 512);
    return outL;
}

TYPED_TEST(ProcessEntry, EmptyBlocksChangeNothing) {
    const std::vector<TypeParam> plain = restoreOutputAfterSuspend<TypeParam>(false);
    const std::vector<TypeParam> withEmpty = restoreOutputAfterSuspend<TypeParam>(true);
    EXPECT_EQ(withEmpty, plain);
    TypeParam peak = 0;
    for (TypeParam x : withEmpty) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, TypeParam(0.2));
    EXPECT_LE(peak, TypeParam(0.25));
}

TEST(ProcessEntries, FloatAndDoubleAgree) {
    TestHost a, b;
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    std::vector<float> inF(3000);
    std::vector<double> inD(3000);
    for (size_t i = 0; i < inF.size(); ++i) {
        inF[i] = static_cast<float>(0.9 * std::sin(0.01 * static_cast<double>(i)));
        inD[i] = inF[i];
    }
    std::vector<float> outFL, outFR;
    std::vector<double> outDL, outDR;
    a.process(inF, inF, outFL, outFR, 256);
    b.process(inD, inD, outDL, outDR, 256);
    for (size_t i = 0; i < inF.size(); ++i) ASSERT_NEAR(outFL[i], outDL[i], 1e-6) << i;
}

TEST(ProcessEntries, OldAccumulatingEntryDoesNothing) {
    TestHost host;
    ASSERT_TRUE(host.open());
    std::vector<float> in(64, 0.5f), out(64, 0.25f);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {out.data(), out.data()};
    host.effect()->process(host.effect(), ins, outs, 64);
    EXPECT_EQ(out[10], 0.25f);
}

// Close must wait for a block that holds the lock. A block writes its output only under the
// lock, so its first sample showing in the watching view says the block holds it; close is
// called then, and when it returns the whole block must be written. A close that did not wait
// would return before the block's end, and delete the effect under it (a use after free that
// AddressSanitizer reports).
TEST(Lifecycle, CloseWaitsForTheBlockInProgress) {
    constexpr size_t kFrames = size_t{1} << 19;
    constexpr float kUnwritten = 7.0f;  // beyond the final clip: never an output sample
    orvtest::MirroredMemory<float> outL(kFrames), outR(kFrames);
    ASSERT_TRUE(outL.valid() && outR.valid());
    const std::vector<float> in(kFrames, 0.1f);
    int closedMidBlock = 0;
    for (int round = 0; round < 10 && closedMidBlock < 2; ++round) {
        std::fill(outL.data(), outL.data() + kFrames, kUnwritten);
        std::fill(outR.data(), outR.data() + kFrames, kUnwritten);
        TestHost host;
        ASSERT_TRUE(host.open());
        AEffect* effect = host.effect();
        std::thread audio([&] {
            float* ins[2] = {const_cast<float*>(in.data()), const_cast<float*>(in.data())};
            float* outs[2] = {outL.data(), outR.data()};
            effect->processReplacing(effect, ins, outs, static_cast<int32_t>(kFrames));
        });
        while (outL.watch(0) == kUnwritten) std::this_thread::yield();
        const bool midBlock = outR.watch(kFrames - 1) == kUnwritten;
        EXPECT_EQ(host.close(), 1);
        const bool blockEnded = outL.watch(kFrames - 1) != kUnwritten && outR.watch(kFrames - 1) != kUnwritten;
        audio.join();
        EXPECT_TRUE(blockEnded) << "close returned while the block was still running (round " << round << ")";
        closedMidBlock += midBlock;
    }
    EXPECT_EQ(closedMidBlock, 2) << "close never came while a block was running";
}

// The host's own lock, with a bounded wait (made of a condition variable, which the thread
// sanitizer follows; it does not follow a timed mutex's timed wait).
class HostLock {
public:
    void lock() {
        std::unique_lock<std::mutex> guard(mutex_);
        released_.wait(guard, [&] { return !held_; });
        held_ = true;
    }
    bool tryLockFor(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> guard(mutex_);
        if (!released_.wait_for(guard, limit, [&] { return !held_; })) return false;
        held_ = true;
        return true;
    }
    void unlock() {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
};

// A host that answers pin queries under a lock of its own, which its user-interface thread holds
// while it switches the effect off: a block that asks while holding the effect's lock would wait
// for the host's, and switching off waits for the block. The host's wait is bounded, so such a
// deadlock fails the test (the answer came without the lock) instead of hanging it.
TEST(Lifecycle, SwitchingOffUnderAHostLockWhileABlockAsksTheHost) {
    using namespace std::chrono_literals;
    for (bool doubles : {false, true}) {
        SCOPED_TRACE(doubles ? "double" : "float");
        TestHost host;
        ASSERT_TRUE(host.open());
        HostLock hostLock;
        std::atomic<bool> asking{false}, answeredWithoutTheLock{false};
        host.onPinQuery = [&](int32_t pin, bool input) {
            if (!input || pin != 1) return;
            asking = true;
            if (hostLock.tryLockFor(10s)) {
                hostLock.unlock();
            } else {
                answeredWithoutTheLock = true;
            }
        };
        hostLock.lock();
        std::thread audio([&] {
            std::vector<double> in(256, 0.25), outL, outR;
            if (doubles) {
                host.process(in, in, outL, outR, 256);
            } else {
                const std::vector<float> inF(in.begin(), in.end());
                std::vector<float> outLF, outRF;
                host.process(inF, inF, outLF, outRF, 256);
            }
        });
        for (int waited = 0; !asking && waited < 10000; ++waited) std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(asking) << "the block never asked the host";
        host.dispatch(effMainsChanged, 0, 0);
        hostLock.unlock();
        audio.join();
        EXPECT_FALSE(answeredWithoutTheLock) << "the block held the effect's lock while it asked the host";
    }
}

TEST(Lifecycle, InstancesProcessSideBySide) {
    constexpr int kInstances = 3;
    TestHost hosts[kInstances];
    for (TestHost& h : hosts) {
        ASSERT_TRUE(h.open());
        h.setParameter(8, 0.0f);
    }
    std::vector<std::thread> threads;
    std::vector<std::vector<float>> results(kInstances);
    for (int k = 0; k < kInstances; ++k)
        threads.emplace_back([&, k] {
            std::vector<float> in(4096, 0.0f), outR;
            in[k] = 0.5f;
            hosts[k].process(in, in, results[k], outR, 128);
        });
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < kInstances; ++k) EXPECT_EQ(firstNonZero(results[k]), static_cast<size_t>(k) + 159u);
}

// The audio thread runs before the changes start, and every round of changes waits for another
// block, so blocks run all through the changes whatever the scheduling.
TEST(Automation, ParametersChangeWhileAudioRuns) {
    TestHost host;
    ASSERT_TRUE(host.open());
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        std::vector<double> in(256, 0.3), outL, outR;
        while (!stop) {
            host.process(in, in, outL, outR, 256);
            ++blocks;
        }
    });
    const auto nextBlock = [&](long after) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (blocks.load() <= after)
            if (std::chrono::steady_clock::now() > deadline) return false;
            else std::this_thread::yield();
        return true;
    };
    bool audioRan = nextBlock(0);
    for (int round = 0; round < 200 && audioRan; ++round) {
        const long before = blocks.load();
        for (int32_t i = 0; i < 26; ++i) host.setParameter(i, static_cast<float>((round * 7 + i) % 11) / 10.0f);
        audioRan = nextBlock(before);
    }
    stop = true;
    audio.join();
    ASSERT_TRUE(audioRan) << "the audio thread stopped processing, after " << blocks.load() << " blocks";
    EXPECT_EQ(host.getParameter(0), static_cast<float>((199 * 7) % 11) / 10.0f);
}

}  // namespace
