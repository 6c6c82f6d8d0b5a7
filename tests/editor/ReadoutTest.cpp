// The numeric readouts through the window: texts, their place in the boxes, the red state above
// 0 dBFS, the unit of each mode, and the gain-reduction readout.
#include "MeterFixture.h"

namespace orvtest {
namespace {

// The text baseline row is kReadoutB - 2; the right channel's box and text sit 60 pixels to the
// right of the left channel's.
constexpr int32_t kInL = 131, kOutL = 303, kReadoutB = 426;  // CMeterLCD views: left edge, bottom
constexpr int32_t kGrL = 217, kGrB = 210;
// Colours are compared as whole ARGB words with full alpha.
constexpr uint32_t kLightBlue = 0xFFD5ECF6u, kDarkGrey = 0xFF4F4F4Fu, kRed = 0xFFE53505u;

struct PeakCase {
    int32_t mode;
    double peakDb;
    const char* text;
    int32_t textX;  // from the view's left edge
    bool red;
};
// Shorter texts start further right: four characters at column 5, five at column 2, "-oo" at 8.
// The table gives mode 1 a 12 dB offset (-12 shows +0.0, +0.3 shows +12.3), mode 2 shows -20 as
// -6.0, and mode 3 shows -80.0 where mode 0 shows -oo.
const PeakCase kPeaks[] = {
    {0, -0.04, "-0.0", 5, false},     {0, 0.3, "+0.3", 5, true},      {0, -100.0001, "-oo", 8, false},
    {3, -100.0001, "-80.0", 2, false}, {1, -12.0, "+0.0", 5, false},  {2, -20.0, "-6.0", 5, false},
    {0, -23.46, "-23.5", 2, false},    {1, 0.3, "+12.3", 2, true},
};

// Each case runs once per channel, with the peak on one channel and silence on the other, and
// checks both the input and the output view.
TEST_F(MeterTest, PeakReadoutsShowTheHeldPeakCentredAndRedAboveFullScale) {
    openWindow();
    for (const PeakCase& c : kPeaks) {
        for (int ch = 0; ch < 2; ++ch) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.peakDb << " dBFS, channel " << ch);
            setMode(c.mode);
            // Peaks are held without decay (see the next test), so the meters are reset first;
            // otherwise the previous case's value would stay on screen.
            host.editor().resetMeters();
            silence();
            const float peak = amplitudeOfDb(c.peakDb);
            setInput(ch ? 0 : peak, ch ? peak : 0, 0, 0);
            setOutput(ch ? 0 : peak, ch ? peak : 0, 0, 0);
            host.idle();
            for (int32_t left : {kInL, kOutL}) {
                // The box starts one column in for the left channel and 61 columns in for the
                // right; other is the silent channel's box.
                const int32_t box = left + (ch ? 61 : 1), other = left + (ch ? 1 : 61);
                const auto length = static_cast<int32_t>(std::string(c.text).size());
                const DisplayText shown = readText(left + c.textX + (ch ? 60 : 0), kReadoutB - 2, length);
                EXPECT_EQ(shown.text, c.text);
                EXPECT_TRUE(shown.inverted);
                EXPECT_EQ(shown.red, c.red);
                // The box: 31 x 9 above the last row, in the state's colour.
                EXPECT_EQ(screenAt(box, kReadoutB - 10), c.red ? kRed : kDarkGrey);
                EXPECT_EQ(screenAt(box + 30, kReadoutB - 2), c.red ? kRed : kDarkGrey);
                EXPECT_EQ(screenAt(box + 31, kReadoutB - 10), kArtworkBackground);
                EXPECT_EQ(screenAt(box, kReadoutB - 11), kArtworkBackground);
                // The silent channel.
                EXPECT_EQ(readText(other + 7, kReadoutB - 2, 3).text, "-oo");
                EXPECT_EQ(screenAt(other, kReadoutB - 10), kDarkGrey);
                // The unit, plain: "dBFS" in peak mode, "dBr" three pixels on over four spaces.
                if (c.mode == 0) {
                    const DisplayText unit = readText(left + 35, kReadoutB - 2, 4);
                    EXPECT_EQ(unit.text, "dBFS");
                    EXPECT_FALSE(unit.inverted);
                } else {
                    // In the relative modes the unit cell starts with a space at column 35 and
                    // "dBr" begins at column 38.
                    EXPECT_EQ(readText(left + 35, kReadoutB - 2, 1).text, " ");
                    EXPECT_EQ(readText(left + 38, kReadoutB - 2, 3).text, "dBr");
                    EXPECT_EQ(screenAt(left + 58, kReadoutB - 5), kLightBlue) << "the last space's gap column";
                }
            }
        }
    }
}

TEST_F(MeterTest, PeakReadoutsHoldTheHighestPeakWithoutDecay) {
    openWindow();
    setInput(amplitudeOfDb(-3.0), 0, 0, 0);
    host.idle();
    setInput(amplitudeOfDb(-9.0), 0, 0, 0);
    // Thirty idles at a lower level leave the -3 dB peak in place, so the held value does not
    // decay.
    for (int i = 0; i < 30; ++i) host.idle();
    EXPECT_EQ(readText(kInL + 5, kReadoutB - 2, 4).text, "-3.0");
    setInput(0, 0, 0, 0);
    host.idle();
    EXPECT_EQ(readText(kInL + 5, kReadoutB - 2, 4).text, "-3.0") << "silence never raises a held value";
    // Only a higher peak replaces the held one.
    setInput(amplitudeOfDb(-1.0), 0, 0, 0);
    host.idle();
    EXPECT_EQ(readText(kInL + 5, kReadoutB - 2, 4).text, "-1.0");
}

TEST_F(MeterTest, GainReductionReadoutHoldsTheDeepestReductionPerChannel) {
    openWindow();
    // Before any reduction the readout shows 0.0, and the dB unit sits at column 41.
    EXPECT_EQ(readText(kGrL + 8, kGrB - 2, 3).text, "0.0");
    EXPECT_EQ(readText(kGrL + 41, kGrB - 2, 2).text, "dB");
    // A gain of 1.0 means no reduction on that channel.
    setGain(amplitudeOfDb(-3.26), 1.0f);
    host.idle();
    // Each channel keeps its own deepest value: the left stays at -3.26 shown as "-3.3" even
    // though -1.0 follows, and the right takes -0.5 from 1.0.
    setGain(amplitudeOfDb(-1.0), amplitudeOfDb(-0.5));
    host.idle();
    const DisplayText left = readText(kGrL + 5, kGrB - 2, 4);
    EXPECT_EQ(left.text, "-3.3");
    EXPECT_TRUE(left.inverted);
    EXPECT_FALSE(left.red);
    EXPECT_EQ(readText(kGrL + 65, kGrB - 2, 4).text, "-0.5");
    EXPECT_EQ(screenAt(kGrL + 1, kGrB - 10), kDarkGrey);
    EXPECT_EQ(screenAt(kGrL + 61, kGrB - 10), kDarkGrey);
    setGain(amplitudeOfDb(-12.5), 1.0f);
    host.idle();
    // The five-character "-12.5" starts at column 2 where the four-character texts start at 5.
    EXPECT_EQ(readText(kGrL + 2, kGrB - 2, 5).text, "-12.5");
}

}  // namespace
}  // namespace orvtest
