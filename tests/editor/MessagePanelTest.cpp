// Messages to the user: the platform's own box when it has one, else a panel drawn over the window
// that takes every input until a click, Return or Escape closes it; and the manual button's two.
#include <cstdlib>

#include "FileButtonsFixture.h"
#include "gui/CFrame.h"
#include "gui/draw/TextRenderer.h"
#include "platform/SettingsStore.h"
#include "presets/MessagePanel.h"

namespace orvtest {
namespace {

using orv::MessagePanel;

// Fixture for the message panel: it finds the panel as the frame's topmost view and raises one by
// making a preset load fail while the platform declines to show messages.
class MessagePanelTest : public FileButtonsTest {
protected:
    // The panel on top of the window, or null.
    MessagePanel* panel() {
        orv::CFrame* frame = host.editor().getFrame();
        // With the window closed there is no frame, and with no views there is no index n - 1, so
        // both cases yield zero views and null.
        const int32_t n = frame ? frame->getNbViews() : 0;
        // The topmost view is the last one added; any other kind of view there makes dynamic_cast
        // give null, meaning no panel is shown.
        return n ? dynamic_cast<MessagePanel*>(frame->getView(n - 1)) : nullptr;
    }
    // Asks for a message that the platform cannot show, and draws it.
    MessagePanel& showPanel() {
        // The scripted platform refuses its own message box, so the failure message must fall back
        // to the panel.
        script.nativeMessages = false;
        // The next file dialog answers with a file the temporary folder does not hold, so the load
        // fails with a "does not exist" message.
        script.answers.push_back(chosen(files.file("missing.orv")));
        press(kLoadPreset);
        host.idle();
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only return from
        // functions that return void.
        EXPECT_NE(panel(), nullptr);
        return *panel();
    }
    // CRect coordinates are doubles; the cast truncates toward zero, so box.left + 1 with left at
    // 150.5 samples column 151.
    uint32_t colourAt(double x, double y) { return screenAt(static_cast<int32_t>(x), static_cast<int32_t>(y)); }
};

TEST_F(MessagePanelTest, WithoutAPlatformMessageThePanelShowsTheMessageOverTheWindow) {
    const uint32_t background = screenAt(262, 231);
    MessagePanel& shown = showPanel();
    // One recorded request means the platform was offered the message once and declined before the
    // panel took it.
    ASSERT_EQ(script.messages.size(), 1u) << "the platform was asked first";
    EXPECT_EQ(shown.caption(), "Preset not loaded");
    std::string joined;
    // Joining the wrapped lines with single spaces undoes wrapping at spaces, so the whole
    // sentence can be compared at once.
    for (const std::string& line : shown.lines()) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, "The file \"missing.orv\" was not loaded: it does not exist.");

    // Offsets of 1 and 4 px from the box's edges land on its frame; 6 px lands inside, on paper or
    // on the caption band.
    const orv::CRect box = shown.box(), ok = shown.okButton();
    EXPECT_TRUE(box.pointInside(orv::CPoint(262, 231))) << "centred in the window";
    EXPECT_EQ(colourAt(box.left + 1, box.bottom - 4), MessagePanel::kInk.argb()) << "framed";
    EXPECT_EQ(colourAt(box.left + 6, box.bottom - 6), MessagePanel::kPaper.argb());
    EXPECT_EQ(colourAt(ok.left + 2, ok.top + 2), MessagePanel::kInk.argb()) << "the OK button";
    EXPECT_EQ(colourAt(box.left + 6, box.top + 6), MessagePanel::kInk.argb()) << "the caption's band";
    EXPECT_NE(background, MessagePanel::kPaper.argb());
}

TEST_F(MessagePanelTest, AnyClickClosesThePanelAndReachesNothingBelow) {
    const uint32_t before = colourAt(262, 231);
    const float drive = host.getParameter(1);
    MessagePanel& shown = showPanel();
    const orv::CRect box = shown.box();
    window().wheel(80, 377, 3.0f);
    window().move(80, 377);
    host.idle();
    ASSERT_NE(panel(), nullptr) << "moves and wheels do not close it";
    // The drag starts outside the panel; the panel still takes the press, closes, and swallows the
    // rest of the gesture.
    window().drag(80, 377, 0, -60);  // on the drive knob, outside the panel
    host.idle();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(host.getParameter(1), drive) << "the press only closed the panel";
    // Equal colour at the centre shows the covered area was repainted, not left with the panel's
    // pixels.
    EXPECT_EQ(colourAt(262, 231), before) << "the window under it is drawn again";
    EXPECT_NE(colourAt(box.left + 6, box.bottom - 6), MessagePanel::kPaper.argb());
}

TEST_F(MessagePanelTest, ReturnEnterAndEscapeCloseThePanelOtherKeysDoNot) {
    struct Key {
        int32_t character, virtualKey;
        bool closes;
    };
    // Both the Return virtual key and a bare carriage-return character close the panel; space and
    // a letter are handled by nothing.
    const Key keys[] = {{'a', 0, false}, {0, VKEY_RETURN, true}, {0, VKEY_ENTER, true}, {0, VKEY_ESCAPE, true},
                        {'\r', 0, true},  {0, VKEY_SPACE, false}};
    for (const Key& k : keys) {
        // The trace prints the virtual key when there is one, else the character, so each case is
        // named in a failure.
        SCOPED_TRACE(k.virtualKey ? k.virtualKey : k.character);
        showPanel();
        // key() reports whether the window consumed the key, which matches whether the panel
        // closed.
        EXPECT_EQ(window().key(k.character, k.virtualKey), k.closes);
        host.idle();
        EXPECT_EQ(panel() == nullptr, k.closes);
        // A panel left open by a non-closing key is closed here, so the next showPanel starts with
        // none on top.
        if (panel()) panel()->close();
    }
}

TEST(WrapText, LinesFitTheWidthAndBreakOnlyBetweenWholeCharacters) {
    const double width = 200.0, size = MessagePanel::kFontSize;
    // The name has no spaces at all, so the wrapper must break inside it, between characters.
    const std::string longName = std::string(60, 'n') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(190, 'm');
    struct Case {
        std::string text;
        size_t minLines;
    };
    const Case cases[] = {
        {"Could not open user manual", 1},
        {"The file \"a.orv\" was not saved: the folder does not exist.", 2},
        {"first line\nsecond", 2},
        {"The file \"" + longName + ".orv\" was not saved: permission denied.", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = orv::wrapText(c.text, width, size);
        // Only a lower bound on lines, since the exact count depends on the font's glyph widths.
        EXPECT_GE(lines.size(), c.minLines);
        std::string glued;
        for (const std::string& line : lines) {
            // Each line is measured with the same renderer and size the wrapper was given, so none
            // may exceed 200 px.
            EXPECT_LE(orv::TextRenderer::shared().width(line, size), width) << line;
            ASSERT_FALSE(line.empty());
            // A byte whose top two bits are 10 continues a UTF-8 sequence; a line starting with
            // one would mean a character was split.
            EXPECT_NE(static_cast<unsigned char>(line[0]) & 0xC0, 0x80) << "no line starts inside a character";
            glued += line;
        }
        std::string expected = c.text;
        // The wrapper may drop spaces at breaks and turns each newline into a break, so both are
        // removed from the expected text.
        std::erase_if(expected, [](char ch) { return ch == ' ' || ch == '\n'; });
        // Only spaces are removed from the glued lines, so a newline left inside a line would fail
        // the comparison.
        std::erase_if(glued, [](char ch) { return ch == ' '; });
        EXPECT_EQ(glued, expected) << "nothing lost";
    }
}

// The manual button: the message of each way opening can fail, and the button let go afterwards.
TEST_F(MessagePanelTest, TheManualButtonSaysWhyTheManualDidNotOpen) {
    ASSERT_TRUE(press(kManual));
    ASSERT_EQ(script.messages.size(), 1u) << "no manual installed";
    // With no manual installed, the message has an empty caption and only the text.
    EXPECT_EQ(script.messages[0], std::make_pair(std::string(), std::string("Could not open user manual")));
    // lastValue 0 shows the button was set back to rest after its action, whatever the outcome.
    EXPECT_EQ(lastValue, 0.0f) << "the button is let go";

    // A configured path to a missing file takes the same failure as no manual at all.
    ASSERT_TRUE(orv::settings::writeString(orv::settings::kPresetKey, "ManualPath", files.file("missing manual.pdf")));
    press(kManual);
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[1].second, "Could not open user manual");

    // A manual that exists but that no program on this system opens.
#if defined(_WIN32)
    const std::string manual = files.file("manual.orvnoassoc");
#else
    const std::string manual = files.file("manual.pdf");
    const char* savedPath = std::getenv("PATH");
    // getenv's pointer may not survive setenv, so the old PATH is copied into a string first.
    const std::string path = savedPath ? savedPath : "";
    setenv("PATH", files.folder().c_str(), 1);  // no xdg-open there
#endif
    // writeBytes takes a path relative to the temporary folder, so the folder prefix is cut off
    // the full path.
    writeBytes(files, manual.substr(files.folder().size()), Bytes{'%', 'P', 'D', 'F'});
    ASSERT_TRUE(orv::settings::writeString(orv::settings::kPresetKey, "ManualPath", manual));
    press(kManual);
#if !defined(_WIN32)
    // PATH is restored right after the press and before the assertions below, which return early
    // on failure.
    setenv("PATH", path.c_str(), 1);
#endif
    ASSERT_EQ(script.messages.size(), 3u);
    EXPECT_EQ(script.messages[2],
              std::make_pair(std::string("Could not open manual file"), std::string("Make sure Acrobat Reader is installed")));
    EXPECT_EQ(lastValue, 0.0f);
    // None of the three failures opens a file dialog to look for the manual.
    EXPECT_TRUE(script.requests.empty()) << "no file dialog";
}

}  // namespace
}  // namespace orvtest
