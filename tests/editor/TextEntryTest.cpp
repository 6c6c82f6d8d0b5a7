// Typing into the value fields: a click opens the text entry, keys from the host's effEditKeyDown
// or from the window edit it, Enter, Tab, a click elsewhere or the window's focus loss confirm,
// Escape cancels. Editing keys, the mouse, the clipboard and UTF-8 text; the limits of 255 typed
// and 29 kept characters; one entry per process; an entry under a closing window.
#include <functional>
#include <string>
#include <vector>

#include "gui/CFrame.h"
#include "gui/CTextEntry.h"
#include "presets/COrvTextEdit.h"
#include "support/EditorHost.h"

namespace orvtest {
namespace {

using orv::CTextEntry;

// Drives the editor through a headless host and window to check how a value field's text entry
// opens, edits, confirms and cancels. TextEntryTest sends each key either through the host's
// effEditKeyDown dispatch or straight to the window, so both routes reach the same entry. field()
// finds a field by walking the frame's views, and entryText() reads whatever entry
// CTextEntry::openEntry() reports, which is a single entry for the whole process. Most tests set a
// parameter and call host.idle() before clicking, then close the entry with Enter or Escape so the
// next case starts with none open. BareField builds a lone field in its own frame, without a host,
// to test the length limits and removal under an open entry.
struct Field {
    const char* name;
    // Parameter index the field edits, passed to host.setParameter and getParameter and compared
    // with the index of the last automate request.
    int32_t tag;
    int32_t x, y;  // a point inside it
};
// The points are window coordinates that click() presses and field() matches against each view's
// rectangle; the tags are parameter indices, so the output field edits parameter 0.
constexpr Field kDriveField{"driveField", 1, 80, 418};
constexpr Field kOutputField{"outputField", 0, 447, 418};
constexpr Field kTransientField{"transientField", 2, 82, 230};
constexpr Field kReleaseField{"releaseField", 3, 82, 328};
constexpr Field kLevellerField{"levellerField", 13, 448, 230};
constexpr Field kLinkField{"linkField", 5, 448, 328};

// One key: a character (code point), a VST virtual key, VST modifier bits.
struct Key {
    int32_t character = 0;
    int32_t virtualKey = 0;
    int32_t modifiers = 0;
};
// ch() sends a character alone and vk() a virtual key with no character; ctrl() sets only the
// control bit, so a Ctrl+Alt key has to be built by hand.
Key ch(int32_t character) { return Key{character, 0, 0}; }
Key vk(int32_t virtualKey, int32_t modifiers = 0) { return Key{0, virtualKey, modifiers}; }
Key ctrl(int32_t character) { return Key{character, 0, MODIFIER_CONTROL}; }

class TextEntryTest : public EditorTest {
protected:
    // A key as the host sends it; true when the editor used it.
    bool hostKey(const Key& k) {
        // The modifiers travel in the float argument of dispatch, and the key-up is sent so the
        // editor sees a whole keystroke, but only the key-down result counts.
        const intptr_t used = host.dispatch(effEditKeyDown, k.character, k.virtualKey, nullptr, static_cast<float>(k.modifiers));
        host.dispatch(effEditKeyUp, k.character, k.virtualKey, nullptr, static_cast<float>(k.modifiers));
        // A return of 1 means the editor used the key; any other result leaves it to the host,
        // which the Escape test checks once the entry has closed.
        return used == 1;
    }
    void press(const std::vector<Key>& keys, bool viaWindow = false) {
        for (const Key& k : keys) {
            // The window route passes the modifiers unchanged and skips the host dispatch
            // entirely.
            if (viaWindow) window().key(k.character, k.virtualKey, k.modifiers);
            else hostKey(k);
        }
    }
    void type(const std::string& ascii, bool viaWindow = false) {
        // Each byte becomes one character key, so only ASCII strings type what they show.
        for (char c : ascii) press({ch(c)}, viaWindow);
    }
    void click(const Field& f, uint32_t buttons = orv::kPointerLeft) {
        window().press(f.x, f.y, buttons);
        window().release(f.x, f.y, buttons);
    }
    // The field itself, also while its entry covers it.
    orv::COrvTextEdit* field(const Field& f) {
        // Only COrvTextEdit views count, so a knob or label under the same point is skipped, and
        // the first match in view order wins.
        orv::MyFrame* frame = host.editor().getMyFrame();
        for (int32_t i = 0; i < frame->getNbViews(); ++i)
            if (auto* edit = dynamic_cast<orv::COrvTextEdit*>(frame->getView(i)))
                if (edit->getViewSize().pointInside(orv::CPoint(f.x, f.y))) return edit;
        // Null when no field contains the point; callers assert on the result before using it.
        return nullptr;
    }
    std::string entryText() {
        CTextEntry* entry = CTextEntry::openEntry();
        // A marker instead of an empty string lets a failure tell a missing entry from an entry
        // that holds no text.
        return entry ? entry->buffer().text() : std::string("(no entry)");
    }
};

TEST_F(TextEntryTest, TypingIntoAValueFieldAndPressingEnterSetsItsParameter) {
    struct Case {
        Field field;
        const char* typed;
        float value;
        const char* shown;
    };
    // Typed values are clamped to each field's range: -30 on the -12..0 dB output field gives 0.0,
    // while -6 gives (-6+12)/12 = 0.5. Text with no number reads as 0 in the field's unit, so "no
    // number" on drive gives 0.5 (0 dB) and "x" on release gives 0 (1.0ms).
    const Case cases[] = {
        {kOutputField, "-30", 0.0f, "-12.00dB"},   {kOutputField, "-6", 0.5f, "-6.00dB"},
        {kLinkField, "150", 1.0f, "100.0%"},       {kLevellerField, "OFF", 1.0f, "off"},
        {kLevellerField, "0", 1.0f, "off"},        {kLevellerField, "-3dB", 0.75f, "-3.00dB"},
        {kDriveField, "no number", 0.5f, "+0.00dB"}, {kTransientField, "20 %", 0.2f, "20.0%"},
        {kReleaseField, "1000", 1.0f, "1000.0ms"}, {kReleaseField, "x", 0.0f, "1.0ms"},
    };
    openWindow();
    bool viaWindow = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field.name << " typed \"" << c.typed << "\" via "
                                        << (viaWindow ? "the window" : "effEditKeyDown"));
        // Starting every case at 0.3 makes both the shown text and the entry's starting text
        // differ from the expected result.
        host.setParameter(c.field.tag, 0.3f);
        host.idle();
        // The requests are cleared after the idle so the counts below see only what the typing and
        // Enter cause.
        host.clearRequests();
        orv::COrvTextEdit* edit = field(c.field);
        ASSERT_NE(edit, nullptr);
        const std::string before = edit->getText();
        click(c.field);
        ASSERT_TRUE(edit->isEditing());
        EXPECT_EQ(entryText(), before) << "the entry starts with the shown text";
        type(c.typed, viaWindow);
        EXPECT_EQ(host.count(audioMasterAutomate), 0u) << "nothing reaches the effect before Enter";
        press({vk(VKEY_RETURN)}, viaWindow);
        EXPECT_FLOAT_EQ(host.getParameter(c.field.tag), c.value);
        EXPECT_EQ(host.lastAutomate().index, c.field.tag);
        // One begin/end pair wraps the single automate request that Enter sends.
        EXPECT_EQ(host.count(audioMasterBeginEdit), 1u);
        EXPECT_EQ(host.count(audioMasterEndEdit), 1u);
        EXPECT_EQ(CTextEntry::openEntry(), nullptr);
        EXPECT_FALSE(edit->isEditing());
        // The shown text is checked only after an idle, the same step the test takes after
        // setParameter.
        host.idle();
        EXPECT_EQ(edit->getText(), c.shown);
        // Flipping this on every case runs each field through both key routes.
        viaWindow = !viaWindow;
    }
}

TEST_F(TextEntryTest, EscapeLeavesTheParameterAndTheTextAsTheyWere) {
    openWindow();
    host.setParameter(kOutputField.tag, 0.25f);
    host.idle();
    // The text is saved after the idle so it matches the field showing 0.25.
    const std::string before = field(kOutputField)->getText();
    host.clearRequests();
    click(kOutputField);
    type("-1");
    press({vk(VKEY_ESCAPE)});
    // Exact equality: Escape must leave the value as it was, without even rounding it.
    EXPECT_EQ(host.getParameter(kOutputField.tag), 0.25f);
    EXPECT_EQ(host.count(audioMasterAutomate), 0u);
    // Not even a begin edit is sent, so the host sees no gesture at all.
    EXPECT_EQ(host.count(audioMasterBeginEdit), 0u);
    EXPECT_EQ(CTextEntry::openEntry(), nullptr);
    host.idle();
    EXPECT_EQ(field(kOutputField)->getText(), before);
    EXPECT_FALSE(hostKey(ch('a'))) << "with no entry open the host keeps its keys";
}

TEST_F(TextEntryTest, TabShiftTabAClickElsewhereAndFocusLossConfirm) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // Each way of leaving the entry must confirm the typed -6, which moves the output parameter
    // from 0.9 to 0.5.
    const Case cases[] = {
        {"Tab", [this] { press({vk(VKEY_TAB)}); }},
        {"Shift+Tab", [this] { press({vk(VKEY_TAB, MODIFIER_SHIFT)}); }},
        {"a click on the background", [this] { window().press(5, 5); }},
        {"a right click on a knob", [this] { window().press(80, 376, orv::kPointerRight); }},
        {"the window loses the focus", [this] { window().loseFocus(); }},
        {"a click on another field", [this] { click(kLinkField); }},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setParameter(kOutputField.tag, 0.9f);
        host.idle();
        click(kOutputField);
        type("-6");
        c.act();
        EXPECT_FLOAT_EQ(host.getParameter(kOutputField.tag), 0.5f);
        EXPECT_FALSE(field(kOutputField)->isEditing());
        // Only the click on another field opens a second entry; it is cancelled so the next case
        // starts with none open.
        if (CTextEntry* other = CTextEntry::openEntry()) {
            EXPECT_TRUE(field(kLinkField)->isEditing()) << "only the clicked field's entry is open";
            other->cancel();
        }
        EXPECT_EQ(CTextEntry::openEntry(), nullptr);
    }
}

TEST_F(TextEntryTest, EditingKeysMoveTheCaretAndChangeTheSelection) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* text;
    };
    // The entry opens on "+0.00dB" with all of it selected, as the first case shows by replacing
    // it with "ab". "Shift+End from the second" puts the caret after "+" and selects "0.00dB", so
    // '5' gives "+5".
    const Case cases[] = {
        {"typing replaces the selected text", {ch('a'), ch('b')}, "ab"},
        {"End, two Backspaces", {vk(VKEY_END), vk(VKEY_BACK), vk(VKEY_BACK)}, "+0.00"},
        {"Home, Delete", {vk(VKEY_HOME), vk(VKEY_DELETE)}, "0.00dB"},
        {"Left ends the selection at its start", {vk(VKEY_LEFT), ch('x')}, "x+0.00dB"},
        {"Right ends it at its end", {vk(VKEY_RIGHT), ch('x')}, "+0.00dBx"},
        {"Shift+Right twice selects two", {vk(VKEY_HOME), vk(VKEY_RIGHT, MODIFIER_SHIFT), vk(VKEY_RIGHT, MODIFIER_SHIFT), ch('7')},
         "7.00dB"},
        {"Shift+Left from the end, Backspace", {vk(VKEY_END), vk(VKEY_LEFT, MODIFIER_SHIFT), vk(VKEY_LEFT, MODIFIER_SHIFT),
                                                 vk(VKEY_BACK)}, "+0.00"},
        {"Shift+End from the second", {vk(VKEY_HOME), vk(VKEY_RIGHT), vk(VKEY_END, MODIFIER_SHIFT), ch('5')}, "+5"},
        {"Shift+Home, Delete", {vk(VKEY_END), vk(VKEY_HOME, MODIFIER_SHIFT), vk(VKEY_DELETE)}, ""},
        {"Backspace at the start, Delete at the end", {vk(VKEY_HOME), vk(VKEY_BACK), vk(VKEY_END), vk(VKEY_DELETE)},
         "+0.00dB"},
        {"Ctrl+A selects all", {vk(VKEY_END), ctrl('a'), ch('1')}, "1"},
        {"the space key", {vk(VKEY_SPACE), ch('1')}, " 1"},
        {"control characters and unused keys type nothing", {ch(7), ch(0x7F), ch(0x85), vk(VKEY_F1), vk(VKEY_PAGEUP)},
         "+0.00dB"},
        {"UTF-8: whole characters typed and erased",
         {vk(VKEY_BACK), ch(0xE9), ch(0x20AC), ch(0x1D11E), vk(VKEY_BACK), vk(VKEY_LEFT), vk(VKEY_BACK)}, "\xE2\x82\xAC"},
        {"UTF-8: Shift+Left takes a whole character",
         {vk(VKEY_BACK), ch(0x1D11E), ch('a'), vk(VKEY_LEFT), vk(VKEY_LEFT, MODIFIER_SHIFT), vk(VKEY_DELETE)}, "a"},
        {"Ctrl+Alt (AltGr) types its character", {vk(VKEY_BACK), Key{0x20AC, 0, MODIFIER_CONTROL | MODIFIER_ALTERNATE}},
         "\xE2\x82\xAC"},
        {"surrogates and values beyond Unicode type nothing", {vk(VKEY_BACK), ch(0xD800), ch(0x110000), ch(-5)}, ""},
    };
    // Every case starts from the output field at 1.0, so every entry opens with the same text.
    openWindow();
    host.setParameter(kOutputField.tag, 1.0f);
    host.idle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(kOutputField);
        ASSERT_EQ(entryText(), "+0.00dB");
        for (const Key& k : c.keys) EXPECT_TRUE(hostKey(k)) << "an open entry takes every key";
        EXPECT_EQ(entryText(), c.text);
        // Escape closes the entry so the next case's click opens a fresh one with the full text
        // selected.
        press({vk(VKEY_ESCAPE)});
    }
}

TEST_F(TextEntryTest, TheMousePlacesTheCaretAndSelects) {
    openWindow();
    host.setParameter(kOutputField.tag, 1.0f);
    host.idle();
    const int32_t left = 411, right = 483, y = 418;  // the field's ends; the text sits centred
    struct Case {
        const char* name;
        void (*act)(HeadlessWindow&, int32_t, int32_t, int32_t);
        size_t firstStart, lastStart;  // the selection's start lies in this range
        size_t selectionEnd;
    };
    // "a drag back to the middle" ends at x 447, inside the field, so the selection's start falls
    // between characters 2 and 5 of the centred text, depending on glyph widths.
    const Case cases[] = {
        {"a click left of the text", [](HeadlessWindow& w, int32_t l, int32_t, int32_t yy) { w.press(l, yy); w.release(l, yy); }, 0, 0, 0},
        {"a click right of it", [](HeadlessWindow& w, int32_t, int32_t r, int32_t yy) { w.press(r, yy); w.release(r, yy); }, 7, 7, 7},
        {"a drag across", [](HeadlessWindow& w, int32_t l, int32_t r, int32_t yy) { w.drag(l, yy, r - l, 0); }, 0, 0, 7},
        {"a drag back to the middle",
         [](HeadlessWindow& w, int32_t, int32_t r, int32_t yy) { w.drag(r, yy, -(r - 447), 0); }, 2, 5, 7},
        {"Shift+click extends", [](HeadlessWindow& w, int32_t l, int32_t r, int32_t yy) {
             w.press(r, yy); w.release(r, yy);
             // A Shift+click at the left end extends the selection from the caret, which the first
             // click left at 7, so it covers 0..7.
             w.press(l, yy, orv::kPointerLeft | orv::kPointerShift); w.release(l, yy);
         }, 0, 0, 7},
        {"a double click selects all", [](HeadlessWindow& w, int32_t l, int32_t, int32_t yy) {
             w.press(l, yy); w.release(l, yy);
             // The second press carries the double-click flag, which selects all 7 characters of
             // "+0.00dB".
             w.press(l, yy, orv::kPointerLeft | orv::kPointerDoubleClick); w.release(l, yy);
         }, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the entry with a click on the field; the actions that follow then land
        // on the entry, which covers it.
        click(kOutputField);
        ASSERT_NE(CTextEntry::openEntry(), nullptr);
        c.act(window(), left, right, y);
        CTextEntry* entry = CTextEntry::openEntry();
        ASSERT_NE(entry, nullptr) << "presses on the entry keep it open";
        // The start is checked within a range because where a point falls between characters
        // depends on glyph widths; the end is exact.
        EXPECT_GE(entry->buffer().selectionStart(), c.firstStart);
        EXPECT_LE(entry->buffer().selectionStart(), c.lastStart);
        EXPECT_EQ(entry->buffer().selectionEnd(), c.selectionEnd);
        press({vk(VKEY_ESCAPE)});
    }
}

TEST_F(TextEntryTest, CtrlCXVUseTheWindowsClipboard) {
    openWindow();
    host.setParameter(kOutputField.tag, 1.0f);
    host.idle();
    click(kOutputField);
    // Home and two Shift+Right select "+0", and Ctrl+C copies it.
    press({vk(VKEY_HOME), vk(VKEY_RIGHT, MODIFIER_SHIFT), vk(VKEY_RIGHT, MODIFIER_SHIFT), ctrl('c')});
    EXPECT_EQ(window().clipboardText(), "+0");
    // Hosts send Ctrl+X as the letter or as its control code, Ctrl or the Mac's Command.
    press({ctrl('a'), Key{24, 0, MODIFIER_CONTROL}});
    // 24 is Ctrl+X's control code; with everything selected by Ctrl+A it cuts the whole text and
    // leaves the entry empty.
    EXPECT_EQ(window().clipboardText(), "+0.00dB");
    EXPECT_EQ(entryText(), "");
    window().setClipboardText("-6\ndB\t");
    // Pasting with the Command bit drops the newline and the tab, leaving "-6dB".
    press({Key{'v', 0, MODIFIER_COMMAND}});
    EXPECT_EQ(entryText(), "-6dB") << "control characters stay out of pasted text";
    window().setClipboardText("");
    // 22 is Ctrl+V's control code, sent here with an empty clipboard.
    press({Key{22, 0, MODIFIER_CONTROL}});
    EXPECT_EQ(entryText(), "-6dB") << "an empty clipboard pastes nothing";
    press({vk(VKEY_RETURN)});
    // -6dB on the -12..0 field confirms to (-6+12)/12 = 0.5.
    EXPECT_FLOAT_EQ(host.getParameter(kOutputField.tag), 0.5f);
}

TEST_F(TextEntryTest, OneEntryIsOpenInTheWholeProcess) {
    openWindow();
    // A second host with its own window counters; openEditor() returning 1 means its editor
    // opened.
    HeadlessWindow::Counters otherWindows;
    EditorHost other;
    ASSERT_TRUE(other.create(otherWindows));
    ASSERT_EQ(other.openEditor(), 1);
    other.idle();
    host.setParameter(kOutputField.tag, 0.9f);
    other.setParameter(kLinkField.tag, 0.9f);
    host.idle();
    other.idle();

    click(kOutputField);
    type("-6");
    // A press in the other window opens that editor's link entry, and because only one entry
    // exists at a time the first one is confirmed.
    otherWindows.last->press(kLinkField.x, kLinkField.y);
    EXPECT_FLOAT_EQ(host.getParameter(kOutputField.tag), 0.5f) << "the first entry was confirmed";
    EXPECT_FALSE(field(kOutputField)->isEditing());
    ASSERT_NE(CTextEntry::openEntry(), nullptr);
    // The open entry now belongs to the other editor's frame, so keys dispatched to that host
    // reach it.
    EXPECT_EQ(CTextEntry::openEntry()->getFrame(), other.editor().getMyFrame());
    other.dispatch(effEditKeyDown, '5', 0, nullptr, 0.0f);
    // The '5' replaces the entry's selected starting text.
    EXPECT_EQ(CTextEntry::openEntry()->buffer().text(), "5");

    // The other window closes under its open entry: nothing is confirmed, nothing stays open.
    other.clearRequests();
    // Closing the editor drops the entry without confirming it, so the link parameter stays at 0.9
    // and no automate request is sent.
    other.closeEditor();
    EXPECT_EQ(CTextEntry::openEntry(), nullptr);
    EXPECT_FLOAT_EQ(other.getParameter(kLinkField.tag), 0.9f);
    EXPECT_EQ(other.count(audioMasterAutomate), 0u);
    ASSERT_EQ(other.openEditor(), 1);
    other.idle();
    otherWindows.last->press(kLinkField.x, kLinkField.y);
    // End only moves the caret, so Enter confirms the unchanged text and the value stays 0.9.
    other.dispatch(effEditKeyDown, 0, VKEY_END, nullptr, 0.0f);
    other.dispatch(effEditKeyDown, 0, VKEY_RETURN, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(other.getParameter(kLinkField.tag), 0.9f) << "the reopened field shows and confirms the value";
    EXPECT_EQ(other.close(), 1);
}

// The entry on its own: a field without conversions (as the program name's) in a bare frame.
class BareField : public orv::CControlListener {
public:
    // The field reports to this object under tag 1000; once addView has run it is reached through
    // the frame.
    explicit BareField(const std::string& text)
        : frame(new orv::CFrame(orv::CRect(0, 0, 300, 40), nullptr)),
          edit(new orv::COrvTextEdit(orv::CRect(10, 10, 200, 24), this, 1000, text.c_str(), nullptr)) {
        frame->addView(edit);
    }
    // Only the frame is released here; the field, which was added to it, is not deleted on its
    // own.
    ~BareField() override { frame->forget(); }
    void valueChanged(orv::CControl* control) override {
        // Records the text at every notification, so a test can count confirmations and see what
        // was kept.
        texts.push_back(static_cast<orv::COrvTextEdit*>(control)->getText());
    }
    void click() {
        orv::PointerEvent down;
        down.type = orv::PointerEvent::Type::down;
        // (50,16) lies inside the field's rectangle 10..200 by 10..24; no release follows, so the
        // press alone opens the entry.
        down.x = 50, down.y = 16, down.buttons = orv::kPointerLeft;
        frame->onPointer(down);
    }
    bool key(int32_t character, int32_t virtualKey = 0) {
        orv::KeyEvent k;
        k.character = character;
        k.virtualKey = virtualKey;
        // Returns whether the frame used the key.
        return frame->onKey(k);
    }

    orv::CFrame* frame;
    orv::COrvTextEdit* edit;
    std::vector<std::string> texts;  // the field's text at each notification
};

// Each case types 300 copies of one code point over the selected start text. The entry stops at
// 255 characters, so it holds 255 times the character's UTF-8 length in bytes, and Enter keeps 29
// characters, for example 29 × 4 = 116 bytes for the four-byte case.
TEST(TextEntryLimitsTest, TwoHundredFiftyFiveTypedCharactersTwentyNineKept) {
    struct Case {
        const char* name;
        std::string start;
        int32_t typed;  // a code point, typed 300 times
        size_t typedBytes;
    };
    const Case cases[] = {
        {"ASCII", "Loud", 'x', 1},
        {"two-byte characters", "Quiet", 0xE9, 2},
        {"four-byte characters", "Name", 0x1D11E, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareField bare(c.start);
        bare.click();
        ASSERT_NE(CTextEntry::openEntry(), nullptr);
        EXPECT_EQ(CTextEntry::openEntry()->buffer().text(), c.start);
        // Every key is reported as used, even past the limit.
        for (int i = 0; i < 300; ++i) EXPECT_TRUE(bare.key(c.typed));
        const orv::TextEditBuffer& buffer = CTextEntry::openEntry()->buffer();
        EXPECT_EQ(buffer.characterCount(), 255u);
        EXPECT_EQ(buffer.text().size(), 255 * c.typedBytes);
        bare.key(0, VKEY_RETURN);
        ASSERT_EQ(bare.texts.size(), 1u);
        EXPECT_EQ(bare.texts[0].size(), 29 * c.typedBytes);
        EXPECT_EQ(bare.edit->getText(), bare.texts[0]);
        // A buffer too small for the text gets whole characters only.
        char small[8];
        bare.edit->copyText(small, sizeof(small));
        // Eight bytes leave room for 7 bytes of text before the terminator, filled with whole
        // characters only: 7 ASCII bytes, three two-byte characters (6 bytes) or one four-byte
        // character (4 bytes).
        EXPECT_EQ(std::string(small).size(), 7 / c.typedBytes * c.typedBytes);
    }
    // Enter closed each entry, so none remains open after the loop.
    EXPECT_EQ(CTextEntry::openEntry(), nullptr);
}

// The 35-character start text opens cut to its first 29 characters; Escape sends no notification,
// yet the field keeps the cut text.
TEST(TextEntryLimitsTest, ALongStartTextIsCutToTwentyNineAndEscapePutsItBack) {
    const std::string longName = "A name of thirty-five characters...";
    BareField bare(longName);
    bare.click();
    ASSERT_NE(CTextEntry::openEntry(), nullptr);
    EXPECT_EQ(CTextEntry::openEntry()->buffer().text(), longName.substr(0, 29));
    bare.key('Z');
    bare.key(0, VKEY_ESCAPE);
    EXPECT_TRUE(bare.texts.empty());
    EXPECT_EQ(bare.edit->getText(), longName.substr(0, 29));
    // The field goes while its entry is open: no word reaches the listener, no entry stays open.
    bare.click();
    ASSERT_NE(CTextEntry::openEntry(), nullptr);
    // Removing the field from its frame while its entry is open closes the entry without a
    // notification.
    bare.frame->removeView(bare.edit);
    EXPECT_EQ(CTextEntry::openEntry(), nullptr);
    EXPECT_TRUE(bare.texts.empty());
}

}  // namespace
}  // namespace orvtest
