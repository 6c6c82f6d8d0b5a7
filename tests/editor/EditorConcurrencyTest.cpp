// Host automation on another thread while the window draws and the user drags: built for the
// thread sanitizer, which reports any data race between the two.
#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "support/EditorHost.h"

namespace orvtest {
namespace {

using EditorConcurrencyTest = EditorTest;

TEST_F(EditorConcurrencyTest, AutomationFromAnotherThreadWhileTheWindowDraws) {
    openWindow();
    std::atomic<bool> stop{false};
    std::thread automation([&] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        while (!stop.load()) host.setParameter(static_cast<int32_t>(rng() % 22), value(rng));
    });
    for (int pass = 0; pass < 300; ++pass) {
        host.idle();
        window().drag(80, 193, pass % 7, -(pass % 11));
        window().move(60, 49);
        window().wheel(262, 417, 1.0f);
    }
    stop = true;
    automation.join();
    // Once the automation stops, the window settles on the effect's values.
    host.setParameter(1, 0.25f);
    host.idle();
    EXPECT_EQ(screenAt(80, 376), artworkPixel(150, 25));
    EXPECT_EQ(screenAt(262, 417) >> 8 & 0xFF, host.getParameter(8) > 0.5f ? 1u : 0u);
}

}  // namespace
}  // namespace orvtest
