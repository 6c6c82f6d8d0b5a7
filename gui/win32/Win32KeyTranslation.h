#pragma once

#include <windows.h>

#include <cstdint>

namespace orv {

// A key of WM_KEYDOWN/WM_KEYUP as the host's effEditKeyDown/effEditKeyUp would carry it.
struct VirtualKeyTranslation {
    int32_t virtualKey = 0;  // VKEY_*, 0 when the key types a character (WM_CHAR says which)
    int32_t character = 0;   // what the key types as well (space, keypad digits and operators)
};

// `flags` is the message's lParam: its extended-key bit tells the keypad's Enter from Return.
VirtualKeyTranslation translateVirtualKey(WPARAM key, LPARAM flags);

// MODIFIER_* bits of the keys held now, as the thread's keyboard state has them.
int32_t heldKeyModifiers();

// Control with a letter types a control character (Ctrl+C is 3); the editor wants the letter.
int32_t characterOfTyped(int32_t typed, int32_t modifiers);

}  // namespace orv
