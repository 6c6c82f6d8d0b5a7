// The info panel: the logo opens it, it takes every mouse event while open, the next left click
// anywhere closes it, and it shows the latency of the current sample rate.
#include "MeterFixture.h"
#include "editor/CInfo.h"

namespace orvtest {
namespace {

constexpr uint32_t kLightBlue = 0xFFD5ECF6u, kDarkGrey = 0xFF4F4F4Fu;
constexpr int32_t kLogoX = 260, kLogoY = 385;

class InfoPanelTest : public MeterTest {
protected:
    void click(int32_t x, int32_t y, uint32_t buttons = orv::kPointerLeft) {
        window().press(x, y, buttons);
        window().release(x, y, buttons);
        host.idle();
    }
    bool panelShown() { return screenAt(300, 420) == kLightBlue && screenAt(43, 294) == kDarkGrey; }
    std::string latencyShown(int32_t length) { return readText(470 - 6 * length, 337, length).text; }
};

TEST_F(InfoPanelTest, TheLogoOpensThePanelOverEverythingAndTheNextLeftClickClosesIt) {
    openWindow();
    EXPECT_EQ(screenAt(kLogoX, kLogoY), kArtworkBackground) << "closed: the logo shows";
    click(kLogoX, kLogoY, orv::kPointerRight);
    EXPECT_FALSE(panelShown()) << "a right click does not open it";
    click(kLogoX, kLogoY);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(screenAt(42, 294), kArtworkBackground);
    EXPECT_EQ(screenAt(480, 429), kDarkGrey);
    EXPECT_EQ(readText(55, 309, 9).text, "Orv Morix");
    EXPECT_TRUE(readText(55, 309, 9).inverted);
    EXPECT_EQ(readText(440, 323, 5).text, "1.5.0");
    EXPECT_EQ(readText(55, 337, 34).text, "Current process latency (samples):");
    EXPECT_EQ(readText(165, 407, 34).text, "VST plugin technology by Steinberg");

    // While open, wheels, moves and right clicks reach nothing, and the panel stays.
    const float drive = host.getParameter(1);
    window().wheel(80, 377, 3.0f);
    window().move(80, 377);
    click(80, 377, orv::kPointerRight);
    host.idle();
    EXPECT_EQ(host.getParameter(1), drive);
    EXPECT_TRUE(panelShown()) << "only a left click closes it";
}

TEST_F(InfoPanelTest, AClickWhileOpenOnlyClosesThePanel) {
    openWindow();
    setInput(amplitudeOfDb(-2.0), 0, 0, 0);
    host.idle();
    silence();
    click(kLogoX, kLogoY);
    ASSERT_TRUE(panelShown());
    const float drive = host.getParameter(1);
    click(177, 200);  // on the input meter: closes the panel, resets nothing
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(readText(131 + 5, 424, 4).text, "-2.0");
    click(kLogoX, kLogoY);
    ASSERT_TRUE(panelShown());
    window().drag(80, 377, 0, -60);  // on the drive knob: the press closes, the drag moves nothing
    host.idle();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(host.getParameter(1), drive);
    EXPECT_EQ(screenAt(kLogoX, kLogoY), kArtworkBackground);
}

TEST_F(InfoPanelTest, ThePanelShowsTheLatencyOfTheCurrentRate) {
    openWindow();
    click(kLogoX, kLogoY);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(latencyShown(3), "159");
    host.dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    host.idle();
    EXPECT_EQ(latencyShown(3), "287");
    host.dispatch(effSetSampleRate, 0, 0, nullptr, 192000.0f);
    host.idle();
    EXPECT_EQ(latencyShown(3), "543");
    EXPECT_EQ(screenAt(470 - 22, 333), kLightBlue) << "right-aligned: nothing printed before it";
    // A window opened later shows the latency of that moment.
    click(100, 100);
    host.closeEditor();
    host.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    openWindow();
    click(kLogoX, kLogoY);
    EXPECT_EQ(latencyShown(3), "159");
}

}  // namespace
}  // namespace orvtest
