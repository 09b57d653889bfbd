/*
 * Answers each lookup with arithmetic on contiguous symbol ranges or a linear scan of a constant
 * table, and keeps no state between calls. Key symbols go through the letter, digit, keypad and
 * function-key ranges first, then through kKeys. Cursors are found in kCursors, either by id or by
 * comparing a handle with the one LoadCursorW gives for each id. A failed key lookup gives 0, but
 * a failed cursor lookup gives -1, because 0 is itself a shape, XC_X_cursor.
 */
#include "display/x11/X11Keys.h"

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace winapi::display::x11 {

namespace {

struct KeyPair {
    unsigned long keysym;
    UINT vk;
};

// Several symbols may share one key: the plain and shifted symbols of a key both appear, so
// XK_semicolon and XK_colon give VK_OEM_1. The pairing follows the US layout. Each symbol appears
// once, so the order of the rows does not matter.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Print, VK_SNAPSHOT},
    {XK_Shift_L, VK_LSHIFT},
    {XK_Shift_R, VK_RSHIFT},
    {XK_Control_L, VK_LCONTROL},
    {XK_Control_R, VK_RCONTROL},
    {XK_Alt_L, VK_LMENU},
    {XK_Alt_R, VK_RMENU},
    {XK_ISO_Level3_Shift, VK_RMENU},
    {XK_Meta_L, VK_LMENU},
    {XK_Meta_R, VK_RMENU},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_semicolon, VK_OEM_1},
    {XK_colon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_less, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_underscore, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_greater, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_question, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_asciitilde, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_braceleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bar, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_braceright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
};

struct CursorPair {
    // Ids are unique, but shapes are not: 32514 and 32650 both show XC_watch, so a shape cannot be
    // turned back into an id.
    WORD id;
    int shape;
};

// IDC_ARROW .. IDC_HELP by their documented ids.
constexpr CursorPair kCursors[] = {
    {32512, XC_left_ptr},
    {32513, XC_xterm},
    {32514, XC_watch},
    {32515, XC_crosshair},
    {32516, XC_sb_up_arrow},
    {32640, XC_fleur},
    {32641, XC_icon},
    {32642, XC_bottom_right_corner},
    {32643, XC_bottom_left_corner},
    {32644, XC_sb_h_double_arrow},
    {32645, XC_sb_v_double_arrow},
    {32646, XC_fleur},
    {32648, XC_X_cursor},
    {32649, XC_hand2},
    {32650, XC_watch},
    {32651, XC_question_arrow},
};

}  // namespace

UINT VirtualKeyOfKeysym(unsigned long keysym) {
    // Both ranges are contiguous, so the offset carries over: XK_c is XK_a + 2 and gives 'C'.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
    // Keypad digits arrive with Num Lock on; with it off the same keys send XK_KP_Insert and the
    // like, which kKeys maps to the navigation keys.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [&](const KeyPair& k) { return k.keysym == keysym; });
    return found == std::end(kKeys) ? 0 : found->vk;
}

int CursorShapeOfId(WORD id) {
    const auto* found = std::find_if(std::begin(kCursors), std::end(kCursors),
                                     [&](const CursorPair& c) { return c.id == id; });
    return found == std::end(kCursors) ? -1 : found->shape;
}

int CursorShapeOfHandle(HCURSOR cursor) {
    // Relies on LoadCursorW returning the same handle each time for a standard cursor. An unknown
    // handle costs one call per table row.
    for (const CursorPair& c : kCursors) {
        if (LoadCursorW(nullptr, MAKEINTRESOURCEW(c.id)) == cursor) return c.shape;
    }
    return -1;
}

}  // namespace winapi::display::x11
