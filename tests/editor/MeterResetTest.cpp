// Who resets the meters: a left click on any meter or readout resets all of them and changes no
// parameter; "Oversample", "Calibrate" and "MeterOvs" changed in the window reset them first, the
// same changes from automation do not; "PostMeter", "AttZoom" and "AttShow" reset their own.
#include "MeterFixture.h"
#include "gui/CControl.h"

namespace orvtest {
namespace {

using orv::CRect;

constexpr int32_t kInL = 131, kOutL = 303, kReadoutB = 426, kGrL = 217, kGrB = 210;

class MeterResetTest : public MeterTest {
protected:
    // Loud input, output and reduction, held by every meter, then silence.
    void holdLevels() {
        setMode(0);
        setInput(amplitudeOfDb(-2.0), amplitudeOfDb(-2.0), 0.5f, 0.5f);
        setOutput(amplitudeOfDb(-1.0), amplitudeOfDb(-1.0), 0.5f, 0.5f);
        setGain(amplitudeOfDb(-6.0), amplitudeOfDb(-6.0));
        host.idle();
        silence();
        host.idle();
        ASSERT_TRUE(inputHeld() && outputHeld() && reductionHeld());
    }
    bool inputHeld() { return readText(kInL + 5, kReadoutB - 2, 4).text == "-2.0" && litTop(150, 130) < 402; }
    bool outputHeld() { return readText(kOutL + 5, kReadoutB - 2, 4).text == "-1.0" && litTop(320, 130) < 402; }
    bool reductionHeld() { return readText(kGrL + 5, kGrB - 2, 4).text == "-6.0" && grBarLength(234) > 0; }
    bool inputReset() { return readText(kInL + 8, kReadoutB - 2, 3).text == "-oo" && litTop(150, 130) == 402; }
    bool outputReset() { return readText(kOutL + 8, kReadoutB - 2, 3).text == "-oo" && litTop(320, 130) == 402; }
    bool reductionReset() { return readText(kGrL + 8, kGrB - 2, 3).text == "0.0" && grBarLength(234) == 0; }
    bool allReset() { return inputReset() && outputReset() && reductionReset(); }
    // A control of the window reporting a change, as the buttons do.
    void changeFromWindow(int32_t tag, float value) {
        orv::CControl control(CRect(0, 0, 1, 1), &host.editor(), tag);
        control.setValue(value);
        control.valueChanged();
        host.idle();
    }
    float parameters[26];
    void keepParameters() {
        for (int32_t i = 0; i < 26; ++i) parameters[i] = host.getParameter(i);
    }
    void expectParametersKept() {
        for (int32_t i = 0; i < 26; ++i) EXPECT_EQ(host.getParameter(i), parameters[i]) << "parameter " << i;
    }
};

const struct {
    const char* name;
    int32_t x, y;
} kMeterViews[] = {
    {"inMeter", 177, 200}, {"outMeter", 349, 200}, {"grMeter", 262, 120},
    {"inReadout", 170, 420}, {"outReadout", 342, 420}, {"grReadout", 260, 205},
};

TEST_F(MeterResetTest, ALeftClickOnAnyMeterOrReadoutResetsThemAllAndChangesNoParameter) {
    openWindow();
    for (const auto& view : kMeterViews) {
        SCOPED_TRACE(view.name);
        holdLevels();
        keepParameters();
        const size_t requestsBefore = host.requests().size();
        window().press(view.x, view.y, orv::kPointerRight);
        window().release(view.x, view.y, orv::kPointerRight);
        host.idle();
        EXPECT_TRUE(inputHeld() && outputHeld() && reductionHeld()) << "a right click does nothing";
        window().press(view.x, view.y);
        window().release(view.x, view.y);
        host.idle();
        EXPECT_TRUE(allReset());
        expectParametersKept();
        const auto requests = host.requests();
        for (size_t i = requestsBefore; i < requests.size(); ++i) EXPECT_NE(requests[i].opcode, audioMasterAutomate);
    }
}

TEST_F(MeterResetTest, OversampleCalibrateAndMeterOvsResetTheMetersFromTheWindowOnly) {
    openWindow();
    for (int32_t tag : {6, 12, 14}) {
        SCOPED_TRACE(testing::Message() << "parameter " << tag);
        holdLevels();
        host.setParameter(tag, 0.9f);
        host.idle();
        EXPECT_TRUE(inputHeld() && outputHeld() && reductionHeld()) << "automation keeps the holds";
        host.setParameter(tag, 0.1f);
        host.idle();
        holdLevels();
        changeFromWindow(tag, 0.9f);
        EXPECT_TRUE(allReset());
        EXPECT_EQ(host.lastAutomate().index, tag) << "and the change went to the effect";
        changeFromWindow(tag, 0.1f);
    }
}

TEST_F(MeterResetTest, PostMeterAttZoomAndAttShowResetOnlyTheirMeters) {
    openWindow();
    holdLevels();
    changeFromWindow(21, 0.1f);  // "PostMeter": the input meter and its readout
    EXPECT_TRUE(inputReset());
    EXPECT_TRUE(outputHeld() && reductionHeld());

    holdLevels();
    changeFromWindow(19, 0.9f);  // "AttZoom": the reduction bars, not their readout
    EXPECT_EQ(grBarLength(234), 0);
    EXPECT_EQ(readText(kGrL + 5, kGrB - 2, 4).text, "-6.0");
    EXPECT_TRUE(inputHeld() && outputHeld());
    changeFromWindow(19, 0.1f);

    // "AttShow", from automation as well: the reduction bars and readout.
    holdLevels();
    host.setParameter(20, orv::stepValue(3, 8));
    host.idle();
    EXPECT_TRUE(reductionReset());
    EXPECT_TRUE(inputHeld() && outputHeld());
}

TEST_F(MeterResetTest, ScaleAndMeterTypeSetTheModeOfTheLevelMetersAndReadouts) {
    openWindow();
    host.setParameter(18, orv::stepValue(0, 2));
    host.setParameter(9, orv::stepValue(2, 3));
    setInput(amplitudeOfDb(-20.0), 0, amplitudeOfDb(-20.0), 0);
    host.idle();
    EXPECT_EQ(readText(kInL + 35, kReadoutB - 2, 4).text, "dBFS") << "peak type keeps mode 0 whatever the scale";
    EXPECT_EQ(litTop(150, 130), 402 - 168);
    host.setParameter(18, orv::stepValue(1, 2));
    host.idle();
    EXPECT_EQ(readText(kInL + 38, kReadoutB - 2, 3).text, "dBr");
    EXPECT_EQ(readText(kInL + 5, kReadoutB - 2, 4).text, "+0.0") << "K-20";
    EXPECT_EQ(litTop(150, 154), 402 - 240);
    // The mode is read from the parameters when the window opens.
    host.closeEditor();
    host.setParameter(9, orv::stepValue(1, 3));
    openWindow();
    host.idle();
    EXPECT_EQ(readText(kInL + 5, kReadoutB - 2, 4).text, "-6.0") << "K-14";
}

}  // namespace
}  // namespace orvtest
