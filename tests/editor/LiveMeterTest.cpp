// The window shows what the engine measures: audio processed through the effect reaches the
// meters and readouts on the next working idle pass, each channel on its own side.
#include <cmath>
#include <vector>

#include "MeterFixture.h"

namespace orvtest {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The editor reads the effect's own meters again.
class LiveMeterTest : public MeterTest {
protected:
    void SetUp() override {
        MeterTest::SetUp();
        auto* effect = static_cast<orv::AudioEffect*>(host.effect()->object);
        host.editor().setMeterSource(dynamic_cast<orv::MeterSource*>(effect));
    }
};

TEST_F(LiveMeterTest, ProcessedAudioReachesTheMetersAndReadoutsOfItsChannel) {
    openWindow();
    host.setParameter(18, orv::stepValue(0, 2));  // peak metering
    const size_t n = 4410;
    std::vector<float> inL(n), inR(n), outL, outR;
    for (size_t i = 0; i < n; ++i) {
        inL[i] = static_cast<float>(0.5 * std::sin(kTwoPi * 441.0 * static_cast<double>(i) / 44100.0 + 0.25));
        inR[i] = 0.5f * inL[i];
    }
    host.process(inL, inR, outL, outR);
    host.idle();
    EXPECT_EQ(readText(131 + 5, 424, 4).text, "-6.0");
    EXPECT_EQ(readText(131 + 62, 424, 5).text, "-12.0");
    // Peak bars: -6.0 dBFS is 252 pixels, -12.0 dBFS 216.
    EXPECT_EQ(litTop(150, 130), 402 - 252);
    EXPECT_EQ(litTop(191, 130), 402 - 216);
    // The output meters moved as well; no reduction at these levels.
    EXPECT_NE(readText(303 + 8, 424, 3).text, "-oo");
    EXPECT_LT(litTop(320, 130), 402);
    EXPECT_EQ(readText(217 + 8, 208, 3).text, "0.0");
    // A silent pass keeps the readouts' holds while the bars fall.
    std::fill(inL.begin(), inL.end(), 0.0f);
    std::fill(inR.begin(), inR.end(), 0.0f);
    for (int pass = 0; pass < 30; ++pass) {
        host.process(inL, inR, outL, outR);
        host.idle();
    }
    EXPECT_EQ(readText(131 + 5, 424, 4).text, "-6.0");
    EXPECT_GT(litTop(150, 130), 402 - 252);
}

}  // namespace
}  // namespace orvtest
