#pragma once

#include <X11/Xlib.h>

#include "gui/PlatformWindow.h"

namespace orv {

// The key of an X key event as the host's effEditKeyDown/effEditKeyUp would carry it: special keys
// as VKEY_*, printable keys as their Unicode code point, Shift/Control/Alt as MODIFIER_* bits.
KeyEvent translateKey(KeySym keysym, unsigned int state, bool down);

// The Unicode code point a keysym types, 0 for none (Latin-1 keysyms and the 0x01000000 block).
int32_t keysymCharacter(KeySym keysym);

}  // namespace orv
