// The tables that turn X key symbols and standard cursors into the layer's
// vocabulary; no X server needed.
#include "display/x11/X11Keys.h"

#include <gtest/gtest.h>

#include <X11/cursorfont.h>
#include <X11/keysym.h>

namespace {

using winapi::display::x11::CursorShapeOfHandle;
using winapi::display::x11::CursorShapeOfId;
using winapi::display::x11::VirtualKeyOfKeysym;

// A case pairs one X keysym with the virtual key it must yield. A vk of 0 stands for "no virtual
// key", which the last two rows expect for XK_eacute and XK_VoidSymbol.
struct KeyCase {
    unsigned long keysym;
    UINT vk;
};

class KeysymTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysymTest, MapsToTheVirtualKey) {
    // The keysym is streamed in hex so that a failing row can be looked up directly in the X
    // keysym header.
    EXPECT_EQ(VirtualKeyOfKeysym(GetParam().keysym), GetParam().vk) << std::hex << GetParam().keysym;
}

// Several rows fold two keysyms into one key: XK_a and XK_A both give 'A', Return and KP_Enter
// both give VK_RETURN, and KP_Left gives the same key as Left. Other pairs must stay apart, such
// as the digit row against the keypad digits and the left modifiers against the right ones. X
// reports Shift+Tab as XK_ISO_Left_Tab, so that row keeps backward tabbing working.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysymTest,
    ::testing::Values(
        KeyCase{XK_a, 'A'}, KeyCase{XK_A, 'A'}, KeyCase{XK_z, 'Z'}, KeyCase{XK_Z, 'Z'}, KeyCase{XK_0, '0'},
        KeyCase{XK_9, '9'}, KeyCase{XK_KP_0, VK_NUMPAD0}, KeyCase{XK_KP_9, VK_NUMPAD0 + 9},
        KeyCase{XK_F1, VK_F1}, KeyCase{XK_F12, VK_F12}, KeyCase{XK_Return, VK_RETURN},
        KeyCase{XK_KP_Enter, VK_RETURN}, KeyCase{XK_BackSpace, VK_BACK}, KeyCase{XK_Tab, VK_TAB},
        KeyCase{XK_ISO_Left_Tab, VK_TAB}, KeyCase{XK_Escape, VK_ESCAPE}, KeyCase{XK_space, VK_SPACE},
        KeyCase{XK_Shift_L, VK_LSHIFT}, KeyCase{XK_Shift_R, VK_RSHIFT}, KeyCase{XK_Control_L, VK_LCONTROL},
        KeyCase{XK_Control_R, VK_RCONTROL}, KeyCase{XK_Alt_L, VK_LMENU}, KeyCase{XK_Alt_R, VK_RMENU},
        KeyCase{XK_Left, VK_LEFT}, KeyCase{XK_Right, VK_RIGHT}, KeyCase{XK_Up, VK_UP},
        KeyCase{XK_Down, VK_DOWN}, KeyCase{XK_KP_Left, VK_LEFT}, KeyCase{XK_Home, VK_HOME},
        KeyCase{XK_End, VK_END}, KeyCase{XK_Prior, VK_PRIOR}, KeyCase{XK_Next, VK_NEXT},
        KeyCase{XK_Insert, VK_INSERT}, KeyCase{XK_Delete, VK_DELETE}, KeyCase{XK_KP_Add, VK_ADD},
        KeyCase{XK_KP_Subtract, VK_SUBTRACT}, KeyCase{XK_KP_Multiply, VK_MULTIPLY},
        KeyCase{XK_KP_Divide, VK_DIVIDE}, KeyCase{XK_KP_Decimal, VK_DECIMAL}, KeyCase{XK_comma, VK_OEM_COMMA},
        KeyCase{XK_period, VK_OEM_PERIOD}, KeyCase{XK_minus, VK_OEM_MINUS}, KeyCase{XK_equal, VK_OEM_PLUS},
        KeyCase{XK_semicolon, VK_OEM_1}, KeyCase{XK_slash, VK_OEM_2}, KeyCase{XK_grave, VK_OEM_3},
        KeyCase{XK_bracketleft, VK_OEM_4}, KeyCase{XK_backslash, VK_OEM_5},
        KeyCase{XK_bracketright, VK_OEM_6}, KeyCase{XK_apostrophe, VK_OEM_7},
        KeyCase{XK_Caps_Lock, VK_CAPITAL}, KeyCase{XK_Menu, VK_APPS}, KeyCase{XK_eacute, 0u},
        KeyCase{XK_VoidSymbol, 0u}));

struct CursorCase {
    LPCWSTR id;
    int shape;
};

class CursorShapeTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorShapeTest, StandardCursorHasItsShape) {
    // The IDC_ constants are small integers cast to string pointers, so the cast through uintptr_t
    // recovers the number. It fits a WORD because integer resource ids are 16 bits wide.
    const WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(GetParam().id));
    EXPECT_EQ(CursorShapeOfId(id), GetParam().shape);
    // The same shape must also be found from the loaded handle, since window code holds an HCURSOR
    // and not the id.
    EXPECT_EQ(CursorShapeOfHandle(LoadCursorW(nullptr, GetParam().id)), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, CursorShapeTest,
    ::testing::Values(
        CursorCase{IDC_ARROW, XC_left_ptr}, CursorCase{IDC_IBEAM, XC_xterm}, CursorCase{IDC_WAIT, XC_watch},
        CursorCase{IDC_CROSS, XC_crosshair}, CursorCase{IDC_UPARROW, XC_sb_up_arrow},
        CursorCase{IDC_SIZENWSE, XC_bottom_right_corner}, CursorCase{IDC_SIZENESW, XC_bottom_left_corner},
        CursorCase{IDC_SIZEWE, XC_sb_h_double_arrow}, CursorCase{IDC_SIZENS, XC_sb_v_double_arrow},
        CursorCase{IDC_SIZEALL, XC_fleur}, CursorCase{IDC_NO, XC_X_cursor}, CursorCase{IDC_HAND, XC_hand2},
        CursorCase{IDC_APPSTARTING, XC_watch}, CursorCase{IDC_HELP, XC_question_arrow}));

// "No shape" has to be -1 because 0 is a real glyph, XC_X_cursor, which IDC_NO maps to. The id
// 32517 is one past IDC_UPARROW, so it would expose a lookup that accepts a whole range of ids
// instead of the defined ones.
TEST(CursorShapeTest, UnknownIdsAndHandlesHaveNone) {
    EXPECT_EQ(CursorShapeOfId(1), -1);
    EXPECT_EQ(CursorShapeOfId(32517), -1);
    EXPECT_EQ(CursorShapeOfHandle(nullptr), -1);
    EXPECT_EQ(CursorShapeOfHandle(reinterpret_cast<HCURSOR>(0x1234)), -1);
}

}  // namespace
