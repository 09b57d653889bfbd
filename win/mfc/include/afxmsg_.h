// Message-map entries. Each ON_ macro makes one entry whose thunk is a
// captureless lambda: it binds the handler to a member-function pointer of
// the exact MFC signature (so a handler with another signature does not
// compile), decodes the message parameters as MFC does, and calls it.
//
// The decoding lives in one shape per handler signature (AfxSig_...);
// the ON_WM_ macros only pair a message with a shape and a handler name.
#pragma once

// Included at the end of afxwin.h.

template <class T>
struct AfxSig_v_v {
    // Pmf spells out the one signature this shape accepts. AFX_ENTRY_THUNK stores the handler's
    // address in a variable of this type, which is where a wrong signature fails to compile.
    typedef void (T::*Pmf)();
    // Shapes for void handlers leave the result parameter unnamed and never write *pResult, so the
    // caller sees whatever it put there beforehand.
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM, LRESULT*) {
        (p->*pmf)();
        // TRUE says that the handler ran, not what it decided. Every shape returns it, so a
        // handler's own answer can travel only through *pResult.
        return TRUE;
    }
};

template <class T>
struct AfxSig_i_CREATE {
    typedef int (T::*Pmf)(LPCREATESTRUCT);
    // The int widens to LRESULT with its sign, so a handler's -1, which makes window creation
    // fail, is still -1 for the caller.
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM lParam, LRESULT* pResult) {
        *pResult = (p->*pmf)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        return TRUE;
    }
};

// WM_ERASEBKGND: wParam is the device context to erase in, and a nonzero result tells Windows that
// the background has been erased.
template <class T>
struct AfxSig_b_D {
    typedef BOOL (T::*Pmf)(CDC*);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM, LRESULT* pResult) {
        *pResult = (p->*pmf)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return TRUE;
    }
};

// WM_SIZE: the type, and the client width and height as unsigned words.
template <class T>
struct AfxSig_v_u_ii {
    typedef void (T::*Pmf)(UINT, int, int);
    // An lParam of 0x01E00280 gives cx = 0x0280 = 640 and cy = 0x01E0 = 480.
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    }
};

// WM_MOVE: the client origin as signed words (children may sit at negative
// positions).
template <class T>
struct AfxSig_v_ii {
    typedef void (T::*Pmf)(int, int);
    // LOWORD and HIWORD yield unsigned words, so the cast to short must come before the widening
    // to int: 0xFFF6 becomes -10, where without the cast it would be 65526.
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    }
};

// The scroll-bar argument is the control window of the message, null for a
// window's standard scroll bars. It is a CWnd handed over as the type MFC
// declares; handlers compare it, they do not call CScrollBar members on it.
template <class T>
struct AfxSig_v_uu_SB {
    typedef void (T::*Pmf)(UINT, UINT, CScrollBar*);
    // The low word is the scroll code and the high word the thumb position, so a position passed
    // here cannot exceed 65535.
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        CWnd* pControl = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        (p->*pmf)(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(pControl));
        return TRUE;
    }
};

// WM_TIMER: only the timer id in wParam reaches the handler; lParam, the timer's callback if it
// has one, is dropped.
template <class T>
struct AfxSig_v_TIMER {
    typedef void (T::*Pmf)(UINT_PTR);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM, LRESULT*) {
        (p->*pmf)(static_cast<UINT_PTR>(wParam));
        return TRUE;
    }
};

// Unpacks a point with x in the low word and y in the high word, both signed. Coordinates go
// negative when the mouse is captured and left of or above the client area, or on a monitor left
// of the primary one. An lParam of -1 has 0xFFFF in both words and gives (-1,-1).
inline CPoint AfxPointFromLParam(LPARAM lParam) {
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Mouse moves, buttons and hover: wParam holds the MK_ flags for the buttons and modifier keys
// that are down, and the point is in client coordinates.
template <class T>
struct AfxSig_v_u_p {
    typedef void (T::*Pmf)(UINT, CPoint);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<UINT>(wParam), AfxPointFromLParam(lParam));
        return TRUE;
    }
};

template <class T>
struct AfxSig_b_u_s_p {
    typedef BOOL (T::*Pmf)(UINT, short, CPoint);
    // The high word is the wheel distance and must be read as signed: 0xFF88 is -120, one notch
    // towards the user. Unlike the button messages, the wheel messages give the point in screen
    // coordinates.
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
        *pResult = (p->*pmf)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), AfxPointFromLParam(lParam));
        return TRUE;
    }
};

// The horizontal wheel decodes exactly as AfxSig_b_u_s_p does, but its handler returns nothing, so
// *pResult stays as it was.
template <class T>
struct AfxSig_v_u_s_p {
    typedef void (T::*Pmf)(UINT, short, CPoint);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), AfxPointFromLParam(lParam));
        return TRUE;
    }
};

// WM_MOUSEACTIVATE and WM_SETCURSOR: a window in wParam, the hit-test code
// (signed, so HTERROR arrives as (UINT)-2) and a message in lParam.
template <class T>
struct AfxSig_i_W_uu {
    typedef int (T::*Pmf)(CWnd*, UINT, UINT);
    // The hit-test word goes through short before UINT so that its sign survives: 0xFFFE becomes
    // -2 and then 0xFFFFFFFE. Cast directly it would be 65534 and would not compare equal to
    // (UINT)HTERROR.
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
        *pResult = (p->*pmf)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                             static_cast<UINT>(static_cast<short>(LOWORD(lParam))), HIWORD(lParam));
        return TRUE;
    }
};

// Same decoding as AfxSig_i_W_uu, kept apart because Pmf must match the handler's return type. For
// WM_SETCURSOR a TRUE result stops further processing of the cursor.
template <class T>
struct AfxSig_b_W_uu {
    typedef BOOL (T::*Pmf)(CWnd*, UINT, UINT);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
        *pResult = (p->*pmf)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),
                             static_cast<UINT>(static_cast<short>(LOWORD(lParam))), HIWORD(lParam));
        return TRUE;
    }
};

// A window in wParam (WM_SETFOCUS, WM_KILLFOCUS) or in lParam
// (WM_CAPTURECHANGED).
template <class T>
struct AfxSig_v_W_w {
    // This Pmf is the same type as the one in AfxSig_v_W_l, so the compiler cannot catch a message
    // paired with the wrong one of the two; the handler would just get a window made from the
    // wrong parameter.
    typedef void (T::*Pmf)(CWnd*);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM, LRESULT*) {
        (p->*pmf)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return TRUE;
    }
};

template <class T>
struct AfxSig_v_W_l {
    typedef void (T::*Pmf)(CWnd*);
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM lParam, LRESULT*) {
        (p->*pmf)(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return TRUE;
    }
};

// WM_NCHITTEST: the point is in screen coordinates, and the handler's LRESULT is passed through
// unchanged as the HT code.
template <class T>
struct AfxSig_l_p {
    typedef LRESULT (T::*Pmf)(CPoint);
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM lParam, LRESULT* pResult) {
        *pResult = (p->*pmf)(AfxPointFromLParam(lParam));
        return TRUE;
    }
};

// WM_CONTEXTMENU: the window clicked in, and the screen position ((-1,-1)
// when the menu was asked for from the keyboard).
template <class T>
struct AfxSig_v_W_p {
    typedef void (T::*Pmf)(CWnd*, CPoint);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AfxPointFromLParam(lParam));
        return TRUE;
    }
};

// Keystrokes: the key or character, the repeat count (low word of lParam)
// and the flags (its high word: scan code, extended, context, previous, up).
template <class T>
struct AfxSig_v_uuu {
    typedef void (T::*Pmf)(UINT, UINT, UINT);
    // Bits of lParam move down by 16 in the flags argument: the extended-key bit 24 becomes
    // 0x0100, the previous-state bit 30 becomes 0x4000 and the release bit 31 becomes 0x8000.
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    }
};

// WM_GETDLGCODE: no parameter is decoded, and the handler's UINT, a mask of DLGC_ flags, becomes
// the result.
template <class T>
struct AfxSig_u_v {
    typedef UINT (T::*Pmf)();
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM, LRESULT* pResult) {
        *pResult = (p->*pmf)();
        return TRUE;
    }
};

template <class T>
struct AfxSig_b_HELPINFO {
    typedef BOOL (T::*Pmf)(HELPINFO*);
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM lParam, LRESULT* pResult) {
        *pResult = (p->*pmf)(reinterpret_cast<HELPINFO*>(lParam));
        return TRUE;
    }
};

// WM_SHOWWINDOW: wParam tells whether the window is being shown, and lParam why; it is 0 when the
// cause is a ShowWindow call.
template <class T>
struct AfxSig_v_b_u {
    typedef void (T::*Pmf)(BOOL, UINT);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return TRUE;
    }
};

// WM_ACTIVATE: the state (low word), the other window, minimized (high word).
template <class T>
struct AfxSig_v_u_W_b {
    typedef void (T::*Pmf)(UINT, CWnd*, BOOL);
    // The minimized argument is the raw high word, so test it for nonzero rather than comparing it
    // with TRUE.
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        return TRUE;
    }
};

// WM_ACTIVATEAPP: lParam carries a thread id, which fits in the DWORD it is narrowed to.
template <class T>
struct AfxSig_v_b_h {
    typedef void (T::*Pmf)(BOOL, DWORD);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
        return TRUE;
    }
};

// WM_SYSCOMMAND: wParam is passed on unmasked. Windows uses its low four bits internally, so
// handlers compare nID & 0xFFF0 with the SC_ values.
template <class T>
struct AfxSig_v_u_l {
    typedef void (T::*Pmf)(UINT, LPARAM);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<UINT>(wParam), lParam);
        return TRUE;
    }
};

template <class T>
struct AfxSig_v_b {
    typedef void (T::*Pmf)(BOOL);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM, LRESULT*) {
        (p->*pmf)(static_cast<BOOL>(wParam));
        return TRUE;
    }
};

// The handler gets the sender's own structure, not a copy, so changes made to it during
// WM_WINDOWPOSCHANGING take effect on the move or resize under way.
template <class T>
struct AfxSig_v_WINDOWPOS {
    typedef void (T::*Pmf)(WINDOWPOS*);
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM lParam, LRESULT*) {
        (p->*pmf)(reinterpret_cast<WINDOWPOS*>(lParam));
        return TRUE;
    }
};

template <class T>
struct AfxSig_v_i_STYLE {
    typedef void (T::*Pmf)(int, LPSTYLESTRUCT);
    // The cast to int restores the negative index that tells the two cases apart: GWL_STYLE is -16
    // and GWL_EXSTYLE is -20.
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT*) {
        (p->*pmf)(static_cast<int>(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam));
        return TRUE;
    }
};

// Hands both parameters over undecoded, for ON_MESSAGE and ON_REGISTERED_MESSAGE, where the
// meaning of the message is known only to the handler.
template <class T>
struct AfxSig_l_w_l {
    typedef LRESULT (T::*Pmf)(WPARAM, LPARAM);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
        *pResult = (p->*pmf)(wParam, lParam);
        return TRUE;
    }
};

// Commands: wParam carries the command id, lParam the CCmdUI*.
template <class T>
struct AfxSig_cmd {
    typedef void (T::*Pmf)();
    // The command id is dropped here, since an entry of this shape covers a single id.
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM, LRESULT*) {
        (p->*pmf)();
        return TRUE;
    }
};

// One handler serves a run of ids, so it is given the id to tell which command was chosen.
template <class T>
struct AfxSig_cmd_range {
    typedef void (T::*Pmf)(UINT);
    static BOOL Call(T* p, Pmf pmf, WPARAM wParam, LPARAM, LRESULT*) {
        (p->*pmf)(static_cast<UINT>(wParam));
        return TRUE;
    }
};

// The handler answers through the CCmdUI object in lParam; nothing is written to *pResult.
template <class T>
struct AfxSig_cmd_ui {
    typedef void (T::*Pmf)(CCmdUI*);
    static BOOL Call(T* p, Pmf pmf, WPARAM, LPARAM lParam, LRESULT*) {
        (p->*pmf)(reinterpret_cast<CCmdUI*>(lParam));
        return TRUE;
    }
};

// ThisClass must name the map's own class wherever this expands. The static_cast is an unchecked
// downcast, so the entry may be called only with a target that really is a ThisClass. Assigning to
// the typed pmf also picks the right overload and lets a handler inherited from a base class
// convert to a ThisClass member pointer.
#define AFX_ENTRY_THUNK(shape, memberFxn)                                                              \
    [](CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL {                  \
        typename shape<ThisClass>::Pmf pmf = &ThisClass::memberFxn;                                    \
        return shape<ThisClass>::Call(static_cast<ThisClass*>(pTarget), pmf, wParam, lParam, pResult); \
    }

// The three zeros are the code, id and idLast fields that only command entries fill, and nullptr
// stands where a registered message keeps the address of its id variable. The trailing comma is
// part of the macro, so entries follow one another without separators.
#define AFX_MSG_ENTRY(message, shape, memberFxn) \
    {AfxEntryMessage, (UINT)(message), 0, 0, 0, nullptr, AFX_ENTRY_THUNK(shape, memberFxn)},

// The message is WM_COMMAND even for user-interface updates; the code field tells the kinds apart.
// A single id is stored as a range with equal ends. The casts keep signed arguments from being
// narrowing conversions inside the braces.
#define AFX_CMD_ENTRY(code, id, idLast, shape, memberFxn) \
    {AfxEntryCommand,                                     \
     WM_COMMAND,                                          \
     (UINT)(code),                                        \
     (UINT)(id),                                          \
     (UINT)(idLast),                                      \
     nullptr,                                             \
     AFX_ENTRY_THUNK(shape, memberFxn)},

#define ON_MESSAGE(message, memberFxn) AFX_MSG_ENTRY(message, AfxSig_l_w_l, memberFxn)
// nMessageVariable: a UINT holding the id from RegisterWindowMessageW.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {AfxEntryRegistered, 0xC000, 0, 0, 0, &(nMessageVariable), AFX_ENTRY_THUNK(AfxSig_l_w_l, memberFxn)},

#define ON_COMMAND(id, memberFxn) AFX_CMD_ENTRY(CN_COMMAND, id, id, AfxSig_cmd, memberFxn)
// With ids 100 to 109, choosing command 103 calls the handler with 103.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_CMD_ENTRY(CN_COMMAND, id, idLast, AfxSig_cmd_range, memberFxn)
// May stand beside an ON_COMMAND for the same id, as the two entries differ in their code.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, id, id, AfxSig_cmd_ui, memberFxn)
// Uses the same shape as the single-id form: the handler receives the CCmdUI pointer and not the
// id as an argument.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, id, idLast, AfxSig_cmd_ui, memberFxn)
// The notification code takes the place of CN_COMMAND, so an entry stands for one notification
// from one control. The handler gets neither the code nor the id.
#define ON_CONTROL(wNotifyCode, id, memberFxn) AFX_CMD_ENTRY(wNotifyCode, id, id, AfxSig_cmd, memberFxn)

// The ON_WM_ macros take no arguments because the handler name is fixed: the class must have a
// member with exactly that name and the signature of the shape.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, AfxSig_i_CREATE, OnCreate)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, AfxSig_v_v, OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, AfxSig_v_v, OnNcDestroy)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, AfxSig_v_v, OnPaint)
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, AfxSig_b_D, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, AfxSig_v_u_ii, OnSize)
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, AfxSig_v_ii, OnMove)
#define ON_WM_HSCROLL() AFX_MSG_ENTRY(WM_HSCROLL, AfxSig_v_uu_SB, OnHScroll)
#define ON_WM_VSCROLL() AFX_MSG_ENTRY(WM_VSCROLL, AfxSig_v_uu_SB, OnVScroll)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, AfxSig_v_TIMER, OnTimer)
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, AfxSig_v_u_p, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, AfxSig_v_u_p, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, AfxSig_v_u_p, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, AfxSig_v_u_p, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, AfxSig_v_u_p, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, AfxSig_v_u_p, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MSG_ENTRY(WM_RBUTTONDBLCLK, AfxSig_v_u_p, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MSG_ENTRY(WM_MBUTTONDOWN, AfxSig_v_u_p, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MSG_ENTRY(WM_MBUTTONUP, AfxSig_v_u_p, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_MSG_ENTRY(WM_MBUTTONDBLCLK, AfxSig_v_u_p, OnMButtonDblClk)
#define ON_WM_MOUSEWHEEL() AFX_MSG_ENTRY(WM_MOUSEWHEEL, AfxSig_b_u_s_p, OnMouseWheel)
#define ON_WM_MOUSEHWHEEL() AFX_MSG_ENTRY(WM_MOUSEHWHEEL, AfxSig_v_u_s_p, OnMouseHWheel)
#define ON_WM_MOUSEHOVER() AFX_MSG_ENTRY(WM_MOUSEHOVER, AfxSig_v_u_p, OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, AfxSig_v_v, OnMouseLeave)
#define ON_WM_MOUSEACTIVATE() AFX_MSG_ENTRY(WM_MOUSEACTIVATE, AfxSig_i_W_uu, OnMouseActivate)
// Needs the lParam shape: WM_CAPTURECHANGED passes the window gaining the capture there, while the
// focus messages below use wParam.
#define ON_WM_CAPTURECHANGED() AFX_MSG_ENTRY(WM_CAPTURECHANGED, AfxSig_v_W_l, OnCaptureChanged)
#define ON_WM_SETCURSOR() AFX_MSG_ENTRY(WM_SETCURSOR, AfxSig_b_W_uu, OnSetCursor)
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, AfxSig_l_p, OnNcHitTest)
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, AfxSig_v_W_p, OnContextMenu)
#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, AfxSig_v_uuu, OnKeyDown)
#define ON_WM_KEYUP() AFX_MSG_ENTRY(WM_KEYUP, AfxSig_v_uuu, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_MSG_ENTRY(WM_SYSKEYDOWN, AfxSig_v_uuu, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_MSG_ENTRY(WM_SYSKEYUP, AfxSig_v_uuu, OnSysKeyUp)
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, AfxSig_v_uuu, OnChar)
#define ON_WM_SYSCHAR() AFX_MSG_ENTRY(WM_SYSCHAR, AfxSig_v_uuu, OnSysChar)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, AfxSig_u_v, OnGetDlgCode)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, AfxSig_v_W_w, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, AfxSig_v_W_w, OnKillFocus)
// The message is WM_HELP; its name differs from those of the macro and the handler.
#define ON_WM_HELPINFO() AFX_MSG_ENTRY(WM_HELP, AfxSig_b_HELPINFO, OnHelpInfo)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, AfxSig_v_b_u, OnShowWindow)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, AfxSig_v_v, OnClose)
#define ON_WM_ACTIVATE() AFX_MSG_ENTRY(WM_ACTIVATE, AfxSig_v_u_W_b, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_MSG_ENTRY(WM_ACTIVATEAPP, AfxSig_v_b_h, OnActivateApp)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, AfxSig_v_u_l, OnSysCommand)
#define ON_WM_CANCELMODE() AFX_MSG_ENTRY(WM_CANCELMODE, AfxSig_v_v, OnCancelMode)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, AfxSig_v_b, OnEnable)
// Shares its shape with WM_WINDOWPOSCHANGED, but only in this message, sent before the change, can
// the handler still alter the outcome.
#define ON_WM_WINDOWPOSCHANGING() AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, AfxSig_v_WINDOWPOS, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, AfxSig_v_WINDOWPOS, OnWindowPosChanged)
#define ON_WM_STYLECHANGED() AFX_MSG_ENTRY(WM_STYLECHANGED, AfxSig_v_i_STYLE, OnStyleChanged)
