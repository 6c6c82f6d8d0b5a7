/*
 * Turns an X keysym and its modifier state into the KeyEvent the editor passes on. The character
 * comes from keysymCharacter, the virtual key comes from a table search with F1 to F12 computed,
 * and the modifier bits come from translateStateBits. The character and the virtual key are found
 * independently. A keypad digit therefore carries both its digit and a VKEY_NUMPAD code, and a key
 * with neither gets zeros.
 */
#include "gui/x11/XKeyTranslation.h"

#include <X11/keysym.h>

#include "gui/x11/XStateBits.h"
#include "vst/vst2.h"

namespace orv {
namespace {

struct VirtualKeyOf {
    KeySym keysym;
    int32_t virtualKey;
};

// virtualKeyOf searches this table in order. Several keysyms share one code, such as both Shift
// keys, Tab and ISO_Left_Tab, and the keypad's navigation keys with the main ones.
constexpr VirtualKeyOf kVirtualKeys[] = {
    {XK_BackSpace, VKEY_BACK},     {XK_Tab, VKEY_TAB},           {XK_ISO_Left_Tab, VKEY_TAB},
    {XK_Clear, VKEY_CLEAR},        {XK_Return, VKEY_RETURN},     {XK_Pause, VKEY_PAUSE},
    {XK_Escape, VKEY_ESCAPE},      {XK_space, VKEY_SPACE},       {XK_End, VKEY_END},
    {XK_Home, VKEY_HOME},          {XK_Left, VKEY_LEFT},         {XK_Up, VKEY_UP},
    {XK_Right, VKEY_RIGHT},        {XK_Down, VKEY_DOWN},         {XK_Page_Up, VKEY_PAGEUP},
    {XK_Page_Down, VKEY_PAGEDOWN}, {XK_Select, VKEY_SELECT},     {XK_Print, VKEY_PRINT},
    {XK_KP_Enter, VKEY_ENTER},     {XK_Insert, VKEY_INSERT},     {XK_Delete, VKEY_DELETE},
    {XK_Help, VKEY_HELP},          {XK_KP_0, VKEY_NUMPAD0},      {XK_KP_1, VKEY_NUMPAD1},
    {XK_KP_2, VKEY_NUMPAD2},       {XK_KP_3, VKEY_NUMPAD3},      {XK_KP_4, VKEY_NUMPAD4},
    {XK_KP_5, VKEY_NUMPAD5},       {XK_KP_6, VKEY_NUMPAD6},      {XK_KP_7, VKEY_NUMPAD7},
    {XK_KP_8, VKEY_NUMPAD8},       {XK_KP_9, VKEY_NUMPAD9},      {XK_KP_Multiply, VKEY_MULTIPLY},
    {XK_KP_Add, VKEY_ADD},         {XK_KP_Separator, VKEY_SEPARATOR}, {XK_KP_Subtract, VKEY_SUBTRACT},
    {XK_KP_Decimal, VKEY_DECIMAL}, {XK_KP_Divide, VKEY_DIVIDE},  {XK_KP_Equal, VKEY_EQUALS},
    {XK_KP_Home, VKEY_HOME},       {XK_KP_End, VKEY_END},        {XK_KP_Left, VKEY_LEFT},
    {XK_KP_Up, VKEY_UP},           {XK_KP_Right, VKEY_RIGHT},    {XK_KP_Down, VKEY_DOWN},
    {XK_KP_Page_Up, VKEY_PAGEUP},  {XK_KP_Page_Down, VKEY_PAGEDOWN}, {XK_KP_Insert, VKEY_INSERT},
    {XK_KP_Delete, VKEY_DELETE},   {XK_Num_Lock, VKEY_NUMLOCK},  {XK_Scroll_Lock, VKEY_SCROLL},
    {XK_Shift_L, VKEY_SHIFT},      {XK_Shift_R, VKEY_SHIFT},     {XK_Control_L, VKEY_CONTROL},
    {XK_Control_R, VKEY_CONTROL},  {XK_Alt_L, VKEY_ALT},         {XK_Alt_R, VKEY_ALT},
};

int32_t virtualKeyOf(KeySym keysym) {
    // F1 to F12 are counted from VKEY_F1: XK_F5 gives VKEY_F1 + 4.
    if (keysym >= XK_F1 && keysym <= XK_F12) return VKEY_F1 + static_cast<int32_t>(keysym - XK_F1);
    for (const VirtualKeyOf& entry : kVirtualKeys)
        if (entry.keysym == keysym) return entry.virtualKey;
    // 0 means no virtual key, as for letters, digits and any keysym outside the table.
    return 0;
}

int32_t modifiersOf(unsigned int state) {
    // Mod1Mask is taken as Alt; any other modifier bit, such as Mod4Mask, is dropped.
    return static_cast<int32_t>(translateStateBits(
        state, {{ShiftMask, MODIFIER_SHIFT}, {ControlMask, MODIFIER_CONTROL}, {Mod1Mask, MODIFIER_ALTERNATE}}));
}

}  // namespace

int32_t keysymCharacter(KeySym keysym) {
    // Keypad digits and operators type their character as well (with Num Lock on).
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return '0' + static_cast<int32_t>(keysym - XK_KP_0);
    switch (keysym) {
        case XK_KP_Multiply: return '*';
        case XK_KP_Add: return '+';
        case XK_KP_Subtract: return '-';
        case XK_KP_Decimal: return '.';
        case XK_KP_Divide: return '/';
        case XK_KP_Equal: return '=';
        case XK_KP_Space: return ' ';
        default: break;
    }
    // Latin-1 keysyms equal their code point: XK_A is 0x41 and XK_eacute is 0xe9. 0x7f to 0x9f
    // type nothing.
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return static_cast<int32_t>(keysym);
    // A keysym of 0x01000000 plus a code point stands for that code point: 0x010020ac gives
    // 0x20ac. Control characters below 0x20, 0x7f and values past 0x10ffff give 0.
    if ((keysym & 0xff000000u) == 0x01000000u) {
        const int32_t codePoint = static_cast<int32_t>(keysym & 0x00ffffffu);
        if (codePoint >= 0x20 && codePoint <= 0x10ffff && codePoint != 0x7f) return codePoint;
    }
    return 0;
}

KeyEvent translateKey(KeySym keysym, unsigned int state, bool down) {
    KeyEvent event;
    event.down = down;
    event.character = keysymCharacter(keysym);
    event.virtualKey = virtualKeyOf(keysym);
    event.modifiers = modifiersOf(state);
    return event;
}

}  // namespace orv
