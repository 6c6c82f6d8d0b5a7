// The window's pure decisions, where real input cannot reach every case: double clicks across the
// wrap of the server's 32-bit clock, and keysyms no test keyboard carries.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <vector>

#include "gui/x11/DoubleClickDetector.h"
#include "gui/x11/XKeyTranslation.h"
#include "vst/vst2.h"

namespace {

// Each case runs on a fresh detector, so presses only pair within a case. The expectations fix the
// rules. A second press of the same button 500 ms after the first is a double click, and 501 ms is
// not. Times subtract across the 32-bit wrap, so 0xfffffff0 to 0x100 is 272 ms. An offset of 4 on
// both axes still pairs while 5 on one axis does not, so a straight-line distance can't be the
// rule.
TEST(DoubleClickDetectorTest, Sequences) {
    struct Press {
        unsigned button;
        uint32_t time;
        int32_t x, y;
        bool expectDouble;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    // A press that completes a double click is used up, and the next press starts a new pair. A
    // press too late to pair, like the one at 900, becomes the first of a new pair, so 950 pairs
    // with it. A press of another button likewise starts over.
    const Case cases[] = {
        {"limit of time", {{1, 1000, 5, 5, false}, {1, 1500, 5, 5, true}}},
        {"past the limit", {{1, 1000, 5, 5, false}, {1, 1501, 5, 5, false}}},
        {"across the clock's wrap", {{1, 0xfffffff0u, 5, 5, false}, {1, 0x00000100u, 5, 5, true}}},
        {"limit of distance", {{1, 0, 10, 10, false}, {1, 10, 14, 6, true}}},
        {"past the distance", {{1, 0, 10, 10, false}, {1, 10, 15, 10, false}}},
        {"third starts over", {{1, 0, 1, 1, false}, {1, 10, 1, 1, true}, {1, 20, 1, 1, false}, {1, 30, 1, 1, true}}},
        {"late second arms a third", {{1, 0, 1, 1, false}, {1, 900, 1, 1, false}, {1, 950, 1, 1, true}}},
        {"button change", {{1, 0, 1, 1, false}, {3, 10, 1, 1, false}, {3, 20, 1, 1, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orv::DoubleClickDetector detector;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(detector.press(p.button, p.time, p.x, p.y), p.expectDouble) << "press " << i;
        }
    }
}

TEST(KeyTranslationTest, KeysymsAndModifiers) {
    struct Case {
        KeySym keysym;
        unsigned int state;
        int32_t character;
        int32_t virtualKey;
        int32_t modifiers;
    };
    // Unicode keysyms carry the code point below the 0x1000000 flag, so 0x1000416 gives 0x416.
    // Keypad digits and operators give both a character and a virtual key, while keypad Enter and
    // Num-Lock-off keys give only the key. F13 has no VST key here and arrives empty, as do
    // Compose and dead keys. Mod1 maps to Alt, while Mod4 and Caps Lock set no modifier bits.
    const Case cases[] = {
        {XK_z, 0, 'z', 0, 0},
        {XK_eacute, 0, 0xe9, 0, 0},
        {0x1000416, 0, 0x416, 0, 0},  // Cyrillic capital zhe, given as a Unicode keysym
        {0x101F600, 0, 0x1F600, 0, 0},  // beyond the basic plane
        {XK_KP_7, 0, '7', VKEY_NUMPAD7, 0},
        {XK_KP_Add, 0, '+', VKEY_ADD, 0},
        {XK_KP_Enter, 0, 0, VKEY_ENTER, 0},
        {XK_KP_Home, 0, 0, VKEY_HOME, 0},  // keypad with Num Lock off
        {XK_Tab, 0, 0, VKEY_TAB, 0},
        {XK_ISO_Left_Tab, ShiftMask, 0, VKEY_TAB, MODIFIER_SHIFT},
        {XK_Page_Down, 0, 0, VKEY_PAGEDOWN, 0},
        {XK_F1, 0, 0, VKEY_F1, 0},
        {XK_F12, 0, 0, VKEY_F12, 0},
        {XK_F13, 0, 0, 0, 0},
        {XK_Shift_R, ShiftMask, 0, VKEY_SHIFT, MODIFIER_SHIFT},
        {XK_Control_L, 0, 0, VKEY_CONTROL, 0},
        {XK_x, ControlMask | Mod1Mask | ShiftMask, 'x', 0, MODIFIER_CONTROL | MODIFIER_ALTERNATE | MODIFIER_SHIFT},
        {XK_x, Mod4Mask | LockMask, 'x', 0, 0},
        {XK_Multi_key, 0, 0, 0, 0},
        {XK_dead_acute, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The keysym is traced as a number.
        SCOPED_TRACE(c.keysym);
        const orv::KeyEvent down = orv::translateKey(c.keysym, c.state, true);
        EXPECT_TRUE(down.down);
        EXPECT_EQ(down.character, c.character);
        EXPECT_EQ(down.virtualKey, c.virtualKey);
        EXPECT_EQ(down.modifiers, c.modifiers);
        // The release is translated from the same keysym and state, and only its down flag is
        // checked.
        EXPECT_FALSE(orv::translateKey(c.keysym, c.state, false).down);
    }
}

}  // namespace
