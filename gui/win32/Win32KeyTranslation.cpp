/*
 * Maps Win32 key messages to the VST key codes and characters the editor listener receives.
 * translateVirtualKey tries the keypad Enter, keypad digits and F1–F12 as special cases before it
 * scans a fixed table, and it answers a zero virtual key for every other key, which leaves the
 * character to WM_CHAR. heldKeyModifiers reads Shift, Control and Alt from the thread's keyboard
 * state. characterOfTyped turns Control-letter control characters back into letters.
 */
#include "gui/win32/Win32KeyTranslation.h"

#include "vst/vst2.h"

namespace orv {
namespace {

struct KeyOf {
    WPARAM key;
    int32_t virtualKey;
    int32_t character;
};

// Scanned linearly by translateVirtualKey; only space and the keypad operators also type a
// character here.
constexpr KeyOf kKeys[] = {
    {VK_BACK, VKEY_BACK, 0},        {VK_TAB, VKEY_TAB, 0},           {VK_CLEAR, VKEY_CLEAR, 0},
    {VK_RETURN, VKEY_RETURN, 0},    {VK_PAUSE, VKEY_PAUSE, 0},       {VK_ESCAPE, VKEY_ESCAPE, 0},
    {VK_SPACE, VKEY_SPACE, ' '},    {VK_PRIOR, VKEY_PAGEUP, 0},      {VK_NEXT, VKEY_PAGEDOWN, 0},
    {VK_END, VKEY_END, 0},          {VK_HOME, VKEY_HOME, 0},         {VK_LEFT, VKEY_LEFT, 0},
    {VK_UP, VKEY_UP, 0},            {VK_RIGHT, VKEY_RIGHT, 0},       {VK_DOWN, VKEY_DOWN, 0},
    {VK_SELECT, VKEY_SELECT, 0},    {VK_PRINT, VKEY_PRINT, 0},       {VK_SNAPSHOT, VKEY_SNAPSHOT, 0},
    {VK_INSERT, VKEY_INSERT, 0},    {VK_DELETE, VKEY_DELETE, 0},     {VK_HELP, VKEY_HELP, 0},
    {VK_MULTIPLY, VKEY_MULTIPLY, '*'}, {VK_ADD, VKEY_ADD, '+'},      {VK_SEPARATOR, VKEY_SEPARATOR, 0},
    {VK_SUBTRACT, VKEY_SUBTRACT, '-'}, {VK_DECIMAL, VKEY_DECIMAL, '.'}, {VK_DIVIDE, VKEY_DIVIDE, '/'},
    {VK_NUMLOCK, VKEY_NUMLOCK, 0},  {VK_SCROLL, VKEY_SCROLL, 0},     {VK_SHIFT, VKEY_SHIFT, 0},
    {VK_CONTROL, VKEY_CONTROL, 0},  {VK_MENU, VKEY_ALT, 0},
};

constexpr LPARAM kExtendedKey = 1 << 24;

// The high bit of GetKeyState is set while the key is down, as of the message now being processed
// rather than the physical keyboard.
bool held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

VirtualKeyTranslation translateVirtualKey(WPARAM key, LPARAM flags) {
    // Return and the keypad's Enter share VK_RETURN, so this check must come before the table,
    // which would otherwise answer VKEY_RETURN for both.
    if (key == VK_RETURN && (flags & kExtendedKey)) return {VKEY_ENTER, 0};
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return {VKEY_NUMPAD0 + static_cast<int32_t>(key - VK_NUMPAD0), '0' + static_cast<int32_t>(key - VK_NUMPAD0)};
    if (key >= VK_F1 && key <= VK_F12) return {VKEY_F1 + static_cast<int32_t>(key - VK_F1), 0};
    for (const KeyOf& entry : kKeys)
        if (entry.key == key) return {entry.virtualKey, entry.character};
    // Letters, digits and other unlisted keys give {0, 0}.
    return {};
}

int32_t heldKeyModifiers() {
    int32_t modifiers = 0;
    if (held(VK_SHIFT)) modifiers |= MODIFIER_SHIFT;
    if (held(VK_CONTROL)) modifiers |= MODIFIER_CONTROL;
    if (held(VK_MENU)) modifiers |= MODIFIER_ALTERNATE;
    return modifiers;
}

int32_t characterOfTyped(int32_t typed, int32_t modifiers) {
    if ((modifiers & MODIFIER_CONTROL) && typed >= 1 && typed <= 26)
        return ((modifiers & MODIFIER_SHIFT) ? 'A' : 'a') + typed - 1;
    return typed;
}

}  // namespace orv
