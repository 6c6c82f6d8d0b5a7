// The bar meters through the window: where each mode puts a level, which strip rows light, the
// peak marker, the gain-reduction bars, and the ballistics over the ticks the idle passes carry.
#include "MeterFixture.h"

namespace orvtest {
namespace {

struct Meter {
    const char* name;
    int32_t barX[2];
    int32_t scaleX;
    int32_t scaleK20;  // K-20, K-14, K-12 follow
    bool output;
};
const Meter kMeters[] = {{"input", {150, 191}, 170, 131, false}, {"output", {320, 363}, 340, 134, true}};

struct BarCase {
    int32_t mode;
    double peakDb, rmsDb;
    int32_t top;       // first lit window row
    int32_t litRow;    // strip row drawn on that window row
    int32_t baseRow;   // strip row under the bar's bottom
};
// 6 pixels per dB, bar bottom at 402; each K reference lights strip row 144.
const BarCase kBars[] = {
    {0, 0.0, -30.0, 114, 120, 408},     // 0 dBFS at the 0 mark
    {0, -6.0, -30.0, 150, 156, 408},
    {0, 12.0, 0.0, 42, 48, 408},        // full
    {0, 30.0, 0.0, 42, 48, 408},        // capped
    {0, -48.1, -60.0, 402, 0, 408},     // below the range: nothing lit
    {1, 0.0, -12.0, 114, 144, 432},     // K-12 reference
    {2, 0.0, -14.0, 126, 144, 420},     // K-14 reference
    {3, 0.0, -20.0, 162, 144, 384},     // K-20 reference
    {3, 0.0, 0.0, 42, 24, 384},         // 0 dBFS tops every K scale
};

TEST_F(MeterTest, EachModeLightsTheBarFromItsStripRowsAtSixPixelsPerDb) {
    openWindow();
    for (const BarCase& c : kBars) {
        for (int ch = 0; ch < 2; ++ch) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " peak " << c.peakDb << " rms " << c.rmsDb
                                            << " channel " << ch);
            setMode(c.mode);
            host.editor().resetMeters();
            silence();
            const float peak = amplitudeOfDb(c.peakDb), rms = amplitudeOfDb(c.rmsDb);
            setInput(ch ? 0 : peak, ch ? peak : 0, ch ? 0 : rms, ch ? rms : 0);
            setOutput(ch ? 0 : peak, ch ? peak : 0, ch ? 0 : rms, ch ? rms : 0);
            host.idle();
            const int32_t lit = c.mode == 0 ? 130 : 154, unlit = c.mode == 0 ? 155 : 129;
            for (const Meter& m : kMeters) {
                SCOPED_TRACE(m.name);
                const int32_t x = m.barX[ch], quiet = m.barX[1 - ch];
                EXPECT_EQ(litTop(x, lit), c.top);
                if (c.top < 402) {
                    EXPECT_EQ(at(x, c.top), (SourceRow{lit, c.litRow}));
                    EXPECT_EQ(at(x + 14, 401), (SourceRow{lit, c.baseRow - 1}));
                }
                if (c.top > 42) {
                    EXPECT_EQ(at(x + 14, c.top - 1), (SourceRow{unlit, c.baseRow - 360 + c.top - 1 - 42}));
                }
                for (int32_t beside : {x - 1, x + 15}) {
                    EXPECT_NE(at(beside, 401).resource, lit) << "beside the bar, x " << beside;
                    EXPECT_NE(at(beside, 401).resource, unlit) << "beside the bar, x " << beside;
                }
                // The silent channel: unlit over its whole height.
                EXPECT_EQ(at(quiet, 42), (SourceRow{unlit, c.baseRow - 360}));
                EXPECT_EQ(at(quiet, 401), (SourceRow{unlit, c.baseRow - 1}));
                const int32_t scale = c.mode == 3 ? m.scaleK20 : c.mode == 2 ? m.scaleK20 + 1 : m.scaleK20 + 2;
                EXPECT_EQ(at(m.scaleX, 40), (SourceRow{scale, 2}));
            }
        }
    }
}

TEST_F(MeterTest, KModesMarkTheHeldPeakWithThreeRowsOfTheLitStrip) {
    openWindow();
    setMode(1);
    setInput(amplitudeOfDb(-6.0), amplitudeOfDb(-30.0), amplitudeOfDb(-12.0), amplitudeOfDb(-50.0));
    host.idle();
    // Held -6 dBFS on K-12: 324 pixels, rows 78 to 80 from strip rows 108 to 110.
    for (int32_t row = 78; row <= 80; ++row) EXPECT_EQ(at(150, row), (SourceRow{154, 432 - 324 + row - 78})) << row;
    EXPECT_EQ(at(150, 77).resource, 129);
    EXPECT_EQ(at(150, 81).resource, 129);
    EXPECT_EQ(litTop(150, 154), 114);
    // Right: held -30 dBFS over an RMS bar of -50 dBFS (top row 342).
    for (int32_t row = 222; row <= 224; ++row) EXPECT_EQ(at(191, row), (SourceRow{154, 432 - 180 + row - 222})) << row;
    EXPECT_EQ(at(191, 221).resource, 129);
    EXPECT_EQ(at(191, 225).resource, 129);
    EXPECT_EQ(litTop(191, 154), 342);
    // A held peak 2 pixels high has no marker: -59.7 dBFS, and the bar below it is empty.
    host.editor().resetMeters();
    setInput(amplitudeOfDb(-59.7), 0, 0, 0);
    host.idle();
    for (int32_t row = 395; row < 402; ++row) EXPECT_EQ(at(150, row).resource, 129) << row;
    // Peak mode has no marker: the bar is the held peak itself.
    setMode(0);
    host.editor().resetMeters();
    setInput(amplitudeOfDb(-6.0), 0, amplitudeOfDb(-40.0), 0);
    host.idle();
    EXPECT_EQ(litTop(150, 130), 150);
}

TEST_F(MeterTest, APeakHoldsFiftyMillisecondsThenFallsAtEightPointSixSixDbPerSecond) {
    openWindow();
    setMode(0);
    setInput(1.0f, 1.0f, 0, 0);
    host.idle();
    EXPECT_EQ(litTop(150, 130), 114);
    silence();
    host.idle();  // 40 ms: held
    EXPECT_EQ(litTop(150, 130), 114);
    host.idle();  // 80 ms: 30 ms of fall, -0.26 dB
    EXPECT_EQ(litTop(150, 130), 402 - 286);
    for (int i = 0; i < 25; ++i) host.idle();  // one more second: -8.92 dB
    EXPECT_EQ(litTop(150, 130), 402 - 234);
    EXPECT_EQ(litTop(191, 130), 402 - 234);
    // Redrawing without new levels moves nothing: the ticks come with the levels.
    host.editor().getMyFrame()->setDirty(true);
    host.editor().getMyFrame()->idle();
    EXPECT_EQ(litTop(150, 130), 402 - 234);
    // A higher peak takes over at once.
    setInput(amplitudeOfDb(-3.0), 0, 0, 0);
    host.idle();
    EXPECT_EQ(litTop(150, 130), 402 - 270);
}

struct GainCase {
    double db;
    bool zoom;
    int32_t pixels;
};
const GainCase kGains[] = {
    {-1.0, false, 7},  {-0.05, false, 0}, {-0.2, false, 2},  {-12.0, false, 73}, {-24.0, false, 145},
    {-30.0, false, 145}, {-1.0, true, 13}, {-6.0, true, 73},  {-12.0, true, 145}, {0.0, true, 0},
};

TEST_F(MeterTest, GainReductionBarsHangFromRowFortyTwoAtSixOrTwelvePixelsPerDb) {
    openWindow();
    for (const GainCase& c : kGains) {
        SCOPED_TRACE(testing::Message() << c.db << " dB, zoom " << c.zoom);
        host.setParameter(19, orv::stepValue(c.zoom ? 1 : 0, 2));
        host.editor().resetMeters();
        silence();
        setGain(amplitudeOfDb(c.db), 1.0f);
        host.idle();
        EXPECT_EQ(grBarLength(234), c.pixels);
        EXPECT_EQ(grBarLength(275), 0);
        if (c.pixels > 0) {
            EXPECT_EQ(at(248, 42 + c.pixels - 1), (SourceRow{156, c.pixels - 1}));
        }
        // Under the bar, the scale frame of the zoom.
        EXPECT_EQ(at(234, 42 + c.pixels), (SourceRow{167, 3 + c.pixels + (c.zoom ? 153 : 0)}));
        EXPECT_EQ(at(260, 100), (SourceRow{167, 61 + (c.zoom ? 153 : 0)}));
    }
    // A gain of zero reads as the -30 dB floor; the right bar on its own.
    host.setParameter(19, orv::stepValue(0, 2));
    setGain(1.0f, 0.0f);
    host.idle();
    EXPECT_EQ(grBarLength(275), 145);
    EXPECT_EQ(grBarLength(289), 145);
    EXPECT_EQ(at(290, 100).resource, 167);
}

TEST_F(MeterTest, GainReductionHoldsFiftyMillisecondsThenReturnsAtThirtyDbPerSecond) {
    openWindow();
    setGain(amplitudeOfDb(-12.0), amplitudeOfDb(-12.0));
    host.idle();
    EXPECT_EQ(grBarLength(234), 73);
    setGain(1.0f, 1.0f);
    host.idle();  // 40 ms: held
    EXPECT_EQ(grBarLength(234), 73);
    host.idle();  // 80 ms: -11.1 dB
    EXPECT_EQ(grBarLength(234), 68);
    for (int i = 0; i < 5; ++i) host.idle();  // 200 ms more: -5.1 dB
    EXPECT_EQ(grBarLength(234), 32);
    EXPECT_EQ(grBarLength(275), 32);
    for (int i = 0; i < 5; ++i) host.idle();  // back at 0 dB
    EXPECT_EQ(grBarLength(234), 0);
    // A deeper reduction takes over at once.
    setGain(amplitudeOfDb(-1.0), 1.0f);
    host.idle();
    EXPECT_EQ(grBarLength(234), 7);
}

}  // namespace
}  // namespace orvtest

namespace orvtest {
namespace {

TEST_F(MeterTest, TheMetersAreReadOnlyOnWorkingIdlePasses) {
    openWindow();
    const int before = source.reads;
    testTicks() += 39;
    host.dispatch(effEditIdle);
    EXPECT_EQ(source.reads, before) << "39 ms after the last pass";
    testTicks() += 1;
    host.dispatch(effEditIdle);
    EXPECT_EQ(source.reads, before + 1);
    host.closeEditor();
    host.idle();
    EXPECT_EQ(source.reads, before + 2) << "closed, the read-out still runs and feeds nothing";
}

}  // namespace
}  // namespace orvtest
