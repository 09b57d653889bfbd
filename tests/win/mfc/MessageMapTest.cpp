/*
 * Checks that message map entries unpack raw message parameters correctly, hand them to the right
 * handler and return its result. A probe window writes one text line for each handled message, and
 * a table pairs raw parameters with the expected line and result. Further tests cover registered
 * messages, injected clicks, the default procedure and the override of base entries by derived
 * ones. The last part works at compile time and checks which handler signatures the map types
 * accept.
 */
#include <afxwin.h>

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr UINT ID_PROBE_COMMAND = 40001;
// The number is assigned at run time, so it cannot be a constant like the command id. The map
// entry names this variable instead.
const UINT g_probeRegisteredMessage = RegisterWindowMessageW(L"CProbeWnd registered message");

// Placeholders in the table for values known only once windows exist.
constexpr UINT_PTR kOther = 0x0DD0001;     // the second window
constexpr UINT_PTR kHelpInfo = 0x0DD0002;  // a HELPINFO
constexpr UINT_PTR kWindowPos = 0x0DD0003;
constexpr UINT_PTR kDC = 0x0DD0004;  // a device context of the window
constexpr UINT_PTR kStyle = 0x0DD0005;

// The wide parameter type holds signed and unsigned 32-bit arguments alike without changing their
// value, so a wrong sign extension shows up in the text.
std::string Str(long long v) {
    return std::to_string(v);
}

class CProbeWnd : public CWnd {
public:
    std::vector<std::string> log;
    HWND other = nullptr;
    HDC dc = nullptr;

    // Turns a window pointer into a word that does not vary between runs, so the table can hold it
    // as fixed text. It compares handles, not objects, and works with whatever wrapper the map
    // passes. The member other must be set before the message is sent.
    std::string Who(CWnd* pWnd) const {
        if (!pWnd) return "null";
        if (pWnd->m_hWnd == other) return "other";
        return pWnd->m_hWnd == m_hWnd ? "self" : "unknown";
    }
    void Log(const std::string& entry) { log.push_back(entry); }
    static std::string Pt(CPoint p) { return Str(p.x) + " " + Str(p.y); }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        // The sizes are unsigned words: 40000 must arrive as 40000, not as -25536.
        Log("Size " + Str(nType) + " " + Str(cx) + " " + Str(cy));
    }
    // Unlike sizes, positions are signed words, so a window moved to the left of the screen gives
    // -5.
    afx_msg void OnMove(int x, int y) { Log("Move " + Str(x) + " " + Str(y)); }
    afx_msg void OnPaint() {
        // Constructing the paint context validates the window's update region; otherwise Windows
        // would keep producing WM_PAINT.
        CPaintDC paint(this);
        Log("Paint");
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        // Compares the device context handle, since the CDC object around it is made by the map.
        Log(std::string("EraseBkgnd ") + (pDC && pDC->m_hDC == dc ? "dc" : "?"));
        return TRUE;
    }
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        // The cast relies on the CWnd part sitting at the start of the control object. A scroll
        // message from the window's own bar has no control and logs "null".
        Log("HScroll " + Str(nSBCode) + " " + Str(nPos) + " " + Who(reinterpret_cast<CWnd*>(pScrollBar)));
    }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        Log("VScroll " + Str(nSBCode) + " " + Str(nPos) + " " + Who(reinterpret_cast<CWnd*>(pScrollBar)));
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { Log("Timer " + Str(static_cast<long long>(nIDEvent))); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) { Log("MouseMove " + Str(nFlags) + " " + Pt(point)); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        Log("LButtonDown " + Str(nFlags) + " " + Pt(point));
    }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { Log("LButtonUp " + Str(nFlags) + " " + Pt(point)); }
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) {
        Log("LButtonDblClk " + Str(nFlags) + " " + Pt(point));
    }
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) {
        Log("RButtonDown " + Str(nFlags) + " " + Pt(point));
    }
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point) { Log("RButtonUp " + Str(nFlags) + " " + Pt(point)); }
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point) {
        Log("RButtonDblClk " + Str(nFlags) + " " + Pt(point));
    }
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point) {
        Log("MButtonDown " + Str(nFlags) + " " + Pt(point));
    }
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point) { Log("MButtonUp " + Str(nFlags) + " " + Pt(point)); }
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point) {
        Log("MButtonDblClk " + Str(nFlags) + " " + Pt(point));
    }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
        // The wheel delta is the signed high word of wParam: -120 has to stay negative. The point
        // is in screen coordinates and may be negative as well.
        Log("MouseWheel " + Str(nFlags) + " " + Str(zDelta) + " " + Pt(pt));
        return TRUE;
    }
    afx_msg void OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt) {
        Log("MouseHWheel " + Str(nFlags) + " " + Str(zDelta) + " " + Pt(pt));
    }
    afx_msg void OnMouseHover(UINT nFlags, CPoint point) {
        Log("MouseHover " + Str(nFlags) + " " + Pt(point));
    }
    afx_msg void OnMouseLeave() { Log("MouseLeave"); }
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
        Log("MouseActivate " + Who(pDesktopWnd) + " " + Str(nHitTest) + " " + Str(message));
        // A value other than 0 and 1, so the test can tell that the handler's own result reaches
        // the sender and not a generic success.
        return MA_NOACTIVATE;
    }
    afx_msg void OnCaptureChanged(CWnd* pWnd) { Log("CaptureChanged " + Who(pWnd)); }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
        // The hit test code is a signed word passed as UINT. HTERROR is -2, which extends to
        // 4294967294 in the log.
        Log("SetCursor " + Who(pWnd) + " " + Str(nHitTest) + " " + Str(message));
        return TRUE;
    }
    afx_msg LRESULT OnNcHitTest(CPoint point) {
        // The whole lParam is one screen point with signed halves, so -10 must survive.
        Log("NcHitTest " + Pt(point));
        return HTCAPTION;
    }
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) { Log("ContextMenu " + Who(pWnd) + " " + Pt(pos)); }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        // The repeat count is the low word of lParam and the flags are the high word. For the left
        // arrow 0x100 | 0x4B gives 256 + 75 = 331.
        Log("KeyDown " + Str(nChar) + " " + Str(nRepCnt) + " " + Str(nFlags));
    }
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
        // The same split with the release and repeat bits set: 32768 + 16384 + 30 = 49182. The top
        // bit must not make the flags negative.
        Log("KeyUp " + Str(nChar) + " " + Str(nRepCnt) + " " + Str(nFlags));
    }
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        Log("SysKeyDown " + Str(nChar) + " " + Str(nRepCnt) + " " + Str(nFlags));
    }
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
        Log("SysKeyUp " + Str(nChar) + " " + Str(nRepCnt) + " " + Str(nFlags));
    }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        Log("Char " + Str(nChar) + " " + Str(nRepCnt) + " " + Str(nFlags));
    }
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        Log("SysChar " + Str(nChar) + " " + Str(nRepCnt) + " " + Str(nFlags));
    }
    afx_msg UINT OnGetDlgCode() {
        Log("GetDlgCode");
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { Log("SetFocus " + Who(pOldWnd)); }
    afx_msg void OnKillFocus(CWnd* pNewWnd) { Log("KillFocus " + Who(pNewWnd)); }
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo) {
        // Reads fields through the pointer in lParam, which shows that the map passed the
        // structure's address on intact.
        Log("HelpInfo " + Str(pHelpInfo->iCtrlId) + " " + Str(pHelpInfo->MousePos.x));
        return TRUE;
    }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) {
        Log("ShowWindow " + Str(bShow) + " " + Str(nStatus));
    }
    // Does not call the base, whose default handling would destroy the window while the test still
    // needs it.
    afx_msg void OnClose() { Log("Close"); }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
        // The state is the low word of wParam and the minimized flag the high word, so the table
        // packs both into one value.
        Log("Activate " + Str(nState) + " " + Who(pWndOther) + " " + Str(bMinimized));
    }
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID) {
        Log("ActivateApp " + Str(bActive) + " " + Str(dwThreadID));
    }
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) { Log("SysCommand " + Str(nID) + " " + Str(lParam)); }
    afx_msg void OnCancelMode() { Log("CancelMode"); }
    afx_msg void OnEnable(BOOL bEnable) { Log("Enable " + Str(bEnable)); }
    afx_msg void OnWindowPosChanging(WINDOWPOS* p) {
        // One field near the start and one near the end of the structure are enough to show that
        // the right memory was passed.
        Log("WindowPosChanging " + Str(p->x) + " " + Str(p->cy));
    }
    afx_msg void OnWindowPosChanged(WINDOWPOS* p) { Log("WindowPosChanged " + Str(p->x) + " " + Str(p->cy)); }
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT p) {
        Log("StyleChanged " + Str(nStyleType) + " " + Str(p->styleNew));
    }
    afx_msg LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam) {
        Log("App " + Str(static_cast<long long>(wParam)) + " " + Str(lParam));
        // An unusual value, so that it cannot be confused with the 0 of an unhandled message or
        // the 1 of a BOOL handler.
        return 99;
    }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) {
        Log("Registered " + Str(static_cast<long long>(wParam)) + " " + Str(lParam));
        return 77;
    }
    // Takes no arguments and returns nothing; the map marks the command as handled, which is why
    // the sender sees 1.
    afx_msg void OnProbeCommand() { Log("Command"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MBUTTONDOWN()
ON_WM_MBUTTONUP()
ON_WM_MBUTTONDBLCLK()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSEHWHEEL()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEACTIVATE()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_NCHITTEST()
ON_WM_CONTEXTMENU()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SYSKEYDOWN()
ON_WM_SYSKEYUP()
ON_WM_CHAR()
ON_WM_SYSCHAR()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_HELPINFO()
ON_WM_SHOWWINDOW()
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_WM_ACTIVATEAPP()
ON_WM_SYSCOMMAND()
ON_WM_CANCELMODE()
ON_WM_ENABLE()
ON_WM_WINDOWPOSCHANGING()
ON_WM_WINDOWPOSCHANGED()
ON_WM_STYLECHANGED()
ON_MESSAGE(WM_APP + 1, OnAppMessage)
ON_REGISTERED_MESSAGE(g_probeRegisteredMessage, OnRegistered)
ON_COMMAND(ID_PROBE_COMMAND, OnProbeCommand)
END_MESSAGE_MAP()

struct DecodeCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The log must equal this single entry, so a handler that runs twice or sets off another
    // logged message fails the case.
    const char* expected;  // the one log entry
    // For handlers returning void this is 0, for BOOL handlers 1, and otherwise the value the
    // handler itself returned.
    LRESULT result;
};

// Each row is sent as it stands, after placeholders are replaced. The numbers in the expected text
// follow from the flags: MK_LBUTTON | MK_SHIFT is 1 + 4 = 5, MK_RBUTTON | MK_CONTROL is 2 + 8 =
// 10, and KF_ALTDOWN | 0x38 is 8192 + 56 = 8248. Coordinates of opposite sign or unequal size
// reveal swapped or wrongly extended halves. The name becomes part of the test name and must
// therefore be unique and made of letters or digits.
const DecodeCase kDecodeCases[] = {
    {"Size", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "Size 2 640 480", 0},
    {"SizeLarge", WM_SIZE, SIZE_RESTORED, MAKELPARAM(40000, 5), "Size 0 40000 5", 0},
    {"Move", WM_MOVE, 0, MAKELPARAM(-5, 7), "Move -5 7", 0},
    {"MouseMove", WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 40), "MouseMove 5 -3 40", 0},
    {"LButtonDown", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), "LButtonDown 1 10 20", 0},
    {"LButtonUp", WM_LBUTTONUP, 0, MAKELPARAM(11, 21), "LButtonUp 0 11 21", 0},
    {"LButtonDblClk", WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 2), "LButtonDblClk 1 1 2", 0},
    {"RButtonDown", WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(3, 4), "RButtonDown 10 3 4", 0},
    {"RButtonUp", WM_RBUTTONUP, 0, MAKELPARAM(5, 6), "RButtonUp 0 5 6", 0},
    {"RButtonDblClk", WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(7, 8), "RButtonDblClk 2 7 8", 0},
    {"MButtonDown", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(9, 10), "MButtonDown 16 9 10", 0},
    {"MButtonUp", WM_MBUTTONUP, 0, MAKELPARAM(11, 12), "MButtonUp 0 11 12", 0},
    {"MButtonDblClk", WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(13, 14), "MButtonDblClk 16 13 14", 0},
    {"MouseWheel", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120), MAKELPARAM(100, -200),
     "MouseWheel 8 -120 100 -200", 1},
    {"MouseHWheel", WM_MOUSEHWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(1, 2), "MouseHWheel 0 240 1 2", 0},
    {"MouseHover", WM_MOUSEHOVER, MK_RBUTTON, MAKELPARAM(1, 2), "MouseHover 2 1 2", 0},
    {"MouseLeave", WM_MOUSELEAVE, 0, 0, "MouseLeave", 0},
    {"MouseActivate", WM_MOUSEACTIVATE, kOther, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN),
     "MouseActivate other 1 513", MA_NOACTIVATE},
    {"CaptureChanged", WM_CAPTURECHANGED, 0, kOther, "CaptureChanged other", 0},
    {"CaptureChangedToNone", WM_CAPTURECHANGED, 0, 0, "CaptureChanged null", 0},
    {"SetCursor", WM_SETCURSOR, kOther, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "SetCursor other 1 512", 1},
    {"SetCursorError", WM_SETCURSOR, kOther, MAKELPARAM(HTERROR, WM_LBUTTONDOWN),
     "SetCursor other 4294967294 513", 1},
    {"NcHitTest", WM_NCHITTEST, 0, MAKELPARAM(-10, 300), "NcHitTest -10 300", HTCAPTION},
    {"ContextMenu", WM_CONTEXTMENU, kOther, MAKELPARAM(150, 160), "ContextMenu other 150 160", 0},
    {"ContextMenuFromKeyboard", WM_CONTEXTMENU, kOther, MAKELPARAM(-1, -1), "ContextMenu other -1 -1", 0},
    {"KeyDown", WM_KEYDOWN, VK_LEFT, MAKELPARAM(3, KF_EXTENDED | 0x4B), "KeyDown 37 3 331", 0},
    {"KeyUp", WM_KEYUP, 'A', MAKELPARAM(1, KF_UP | KF_REPEAT | 0x1E), "KeyUp 65 1 49182", 0},
    {"SysKeyDown", WM_SYSKEYDOWN, VK_MENU, MAKELPARAM(1, KF_ALTDOWN | 0x38), "SysKeyDown 18 1 8248", 0},
    {"SysKeyUp", WM_SYSKEYUP, VK_F10, MAKELPARAM(1, KF_UP), "SysKeyUp 121 1 32768", 0},
    {"Char", WM_CHAR, 0x00E9, MAKELPARAM(2, 0x12), "Char 233 2 18", 0},
    {"SysChar", WM_SYSCHAR, 'f', MAKELPARAM(1, KF_ALTDOWN), "SysChar 102 1 8192", 0},
    {"GetDlgCode", WM_GETDLGCODE, 0, 0, "GetDlgCode", DLGC_WANTARROWS | DLGC_WANTCHARS},
    {"SetFocus", WM_SETFOCUS, kOther, 0, "SetFocus other", 0},
    {"KillFocus", WM_KILLFOCUS, 0, 0, "KillFocus null", 0},
    {"HelpInfo", WM_HELP, 0, kHelpInfo, "HelpInfo 12 34", 1},
    {"ShowWindow", WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, "ShowWindow 1 3", 0},
    {"Close", WM_CLOSE, 0, 0, "Close", 0},
    {"Activate", WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), kOther, "Activate 2 other 1", 0},
    {"ActivateApp", WM_ACTIVATEAPP, TRUE, 1234, "ActivateApp 1 1234", 0},
    {"SysCommand", WM_SYSCOMMAND, SC_KEYMENU, 'f', "SysCommand 61696 102", 0},
    {"CancelMode", WM_CANCELMODE, 0, 0, "CancelMode", 0},
    {"Enable", WM_ENABLE, FALSE, 0, "Enable 0", 0},
    {"HScroll", WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 77), 0, "HScroll 5 77 null", 0},
    {"VScrollFromControl", WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), kOther, "VScroll 1 0 other", 0},
    {"Timer", WM_TIMER, 42, 0, "Timer 42", 0},
    {"EraseBkgnd", WM_ERASEBKGND, kDC, 0, "EraseBkgnd dc", 1},
    {"WindowPosChanging", WM_WINDOWPOSCHANGING, 0, kWindowPos, "WindowPosChanging 3 6", 0},
    {"WindowPosChanged", WM_WINDOWPOSCHANGED, 0, kWindowPos, "WindowPosChanged 3 6", 0},
    {"StyleChanged", WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), kStyle, "StyleChanged -16 268435456",
     0},
    {"Paint", WM_PAINT, 0, 0, "Paint", 0},
    {"OnMessage", WM_APP + 1, 5, 6, "App 5 6", 99},
    {"MenuCommand", WM_COMMAND, MAKEWPARAM(ID_PROBE_COMMAND, 0), 0, "Command", 1},
};

class MessageMapDecodeTest : public winapi::harness::HeadlessTest,
                             public testing::WithParamInterface<DecodeCase> {};

TEST_P(MessageMapDecodeTest, HandlerGetsDecodedParameters) {
    const DecodeCase& c = GetParam();
    CProbeWnd probe;
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(probe.CreateEx(0, nullptr, L"probe", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    // Creation leaves messages behind, and some of them have entries in the map. They are pumped
    // out before the log is cleared.
    harness.PumpUntilIdle();
    // Set only now, because the handle does not exist before the second window is created.
    probe.other = other.m_hWnd;
    probe.dc = ::GetDC(probe.m_hWnd);
    probe.log.clear();

    HELPINFO help = {};
    help.cbSize = sizeof(help);
    help.iCtrlId = 12;
    help.MousePos = {34, 56};
    // The fields after the two handles are x, y, cx, cy and flags, so x is 3 and cy is 6, as the
    // table expects.
    WINDOWPOS pos = {probe.m_hWnd, nullptr, 3, 4, 5, 6, 0};
    // The old style comes first and the new one second; the handler logs the new one, WS_VISIBLE,
    // which is 268435456.
    STYLESTRUCT style = {WS_POPUP, WS_VISIBLE};
    // Applied to both parameters of each case, and passes other values through unchanged. A real
    // argument must not equal one of the placeholders, or it would be replaced by a pointer or
    // handle.
    auto resolve = [&](UINT_PTR value) -> UINT_PTR {
        switch (value) {
            case kOther:
                return reinterpret_cast<UINT_PTR>(other.m_hWnd);
            case kHelpInfo:
                return reinterpret_cast<UINT_PTR>(&help);
            case kWindowPos:
                return reinterpret_cast<UINT_PTR>(&pos);
            case kDC:
                return reinterpret_cast<UINT_PTR>(probe.dc);
            case kStyle:
                return reinterpret_cast<UINT_PTR>(&style);
            default:
                return value;
        }
    };
    // SendMessageW calls the window procedure directly on this thread, so the local structures
    // stay valid during the call and the log is complete when it returns.
    const LRESULT result = ::SendMessageW(probe.m_hWnd, c.message, resolve(c.wParam),
                                          static_cast<LPARAM>(resolve(static_cast<UINT_PTR>(c.lParam))));
    EXPECT_EQ((std::vector<std::string>{c.expected}), probe.log);
    EXPECT_EQ(c.result, result);
    ::ReleaseDC(probe.m_hWnd, probe.dc);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageMapDecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MessageMapTest : public winapi::harness::HeadlessTest {};

TEST_F(MessageMapTest, RegisteredMessageReachesItsEntry) {
    // Registered messages start at 0xC000. A smaller value would mean that the registration failed
    // and the rest of the test proves nothing.
    ASSERT_GE(g_probeRegisteredMessage, 0xC000u);
    CProbeWnd probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, L"probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    probe.log.clear();
    EXPECT_EQ(77, probe.SendMessage(g_probeRegisteredMessage, 7, 8));
    EXPECT_EQ((std::vector<std::string>{"Registered 7 8"}), probe.log);
    // Another registered message is not caught by that entry.
    const UINT unrelated = RegisterWindowMessageW(L"CProbeWnd unrelated message");
    probe.log.clear();
    // With no matching entry the message goes to the default procedure, which returns 0, and the
    // log stays empty.
    EXPECT_EQ(0, probe.SendMessage(unrelated, 1, 2));
    EXPECT_TRUE(probe.log.empty());
}

class CClickProbe : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        // Logs the flags too, because they differ between the two halves of a click.
        log.push_back("down " + Str(nFlags) + " " + CProbeWnd::Pt(point));
    }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) {
        log.push_back("up " + Str(nFlags) + " " + CProbeWnd::Pt(point));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickProbe, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, InjectedInputArrivesThroughTheMap) {
    CClickProbe probe;
    ASSERT_TRUE(
        probe.CreateEx(0, nullptr, L"probe", WS_POPUP | WS_VISIBLE, 20, 30, 100, 100, nullptr, nullptr));
    harness.PumpUntilIdle();
    // The popup has no border and sits at (20, 30), so the client point (5, 6) is (25, 36) on the
    // screen. The window has to be visible to be hit by the injected click.
    harness.Click(winapi::harness::HeadlessHarness::Button::Left, harness.ScreenPoint(probe.m_hWnd, 5, 6));
    // The button counts as down while the press is handled, giving MK_LBUTTON = 1, and as up at
    // the release, giving 0. The coordinates come back in client terms.
    EXPECT_EQ((std::vector<std::string>{"down 1 5 6", "up 0 5 6"}), probe.log);
}

// Default() hands the message being handled to the default procedure with
// its original parameters.
class CDefaultProbe : public CWnd {
public:
    int textCalls = 0;

protected:
    afx_msg LRESULT OnSetTextMessage(WPARAM, LPARAM) {
        ++textCalls;
        // The handler ignores its arguments and passes none on; Default() takes them from the
        // message in progress. Without this call the window text would not change.
        return Default();
    }
    afx_msg void OnClose() { CWnd::OnClose(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDefaultProbe, CWnd)
ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)
ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DefaultReachesTheDefaultWindowProcedure) {
    CDefaultProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, L"before", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    probe.SetWindowText(L"after");
    // The title given to CreateEx is not set through WM_SETTEXT, so the count covers just the call
    // above.
    EXPECT_EQ(1, probe.textCalls);
    CString text;
    probe.GetWindowText(text);
    EXPECT_TRUE(text == L"after");
    // CWnd::OnClose -> DefWindowProc destroys the window.
    const HWND hWnd = probe.m_hWnd;
    // Sent, not posted, so the window is already destroyed and the object detached when the call
    // returns.
    probe.SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, probe.m_hWnd);
}

class CBaseProbe : public CWnd {
public:
    // Shared by base and derived handlers, so the order of entries shows who ran first.
    std::vector<std::string> log;

protected:
    afx_msg void OnSize(UINT, int, int) { log.push_back("base size"); }
    afx_msg void OnTimer(UINT_PTR) { log.push_back("base timer"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe {
protected:
    // The derived map is searched before the base map, so this handler hides the base one. The
    // base version runs only because it is called here by name, which puts "derived size" before
    // "base size".
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        log.push_back("derived size");
        CBaseProbe::OnSize(nType, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
ON_WM_SIZE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DerivedEntryOverridesTheBaseEntry) {
    CBaseProbe base;
    // The derived map has no timer entry, so WM_TIMER has to be found by going on to the base map.
    CDerivedProbe derived;
    ASSERT_TRUE(base.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(derived.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Both classes receive the same messages in turn. A cache that looked at the message number
    // alone would hand one class the other's handler.
    for (int round = 0; round < 2; ++round) {  // the second round runs from the lookup cache
        base.log.clear();
        derived.log.clear();
        base.SendMessage(WM_SIZE, 0, MAKELPARAM(1, 1));
        derived.SendMessage(WM_SIZE, 0, MAKELPARAM(1, 1));
        base.SendMessage(WM_TIMER, 1);
        derived.SendMessage(WM_TIMER, 1);
        EXPECT_EQ((std::vector<std::string>{"base size", "base timer"}), base.log);
        EXPECT_EQ((std::vector<std::string>{"derived size", "base size", "base timer"}), derived.log);
    }
}

TEST_F(MessageMapTest, UnmappedMessagesGoToTheDefaultProcedure) {
    CBaseProbe base;
    ASSERT_TRUE(base.CreateEx(0, nullptr, L"abc", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    base.log.clear();
    // The default procedure answers with the length of the title "abc", which is 3, so a result
    // other than 0 proves it was reached.
    EXPECT_EQ(3, base.SendMessage(WM_GETTEXTLENGTH));
    EXPECT_TRUE(base.log.empty());
}

}  // namespace

namespace {

// An entry binds its handler to a member pointer of the exact MFC signature
// (copy-initialised, as here), so a handler of another signature does not
// compile.
template <template <class> class Shape, class T, class Handler>
constexpr bool kBinds = std::is_convertible_v<Handler, typename Shape<T>::Pmf>;

// Supplies member function types for the checks below; the bodies are never called. Several of the
// mismatched handlers could be called with the same arguments through ordinary conversions, such
// as short to int, yet their member pointer types differ and must be rejected.
struct CSignatures : public CWnd {
    void OnSizeRight(UINT, int, int) {}
    void OnSizeWrongType(int, int, int) {}
    int OnSizeWrongReturn(UINT, int, int) { return 0; }
    void OnMouseMoveRight(UINT, CPoint) {}
    // A CPoint argument would bind to this reference in a normal call, but the pointer type is a
    // different one.
    void OnMouseMoveByReference(UINT, const CPoint&) {}
    BOOL OnMouseWheelRight(UINT, short, CPoint) { return TRUE; }
    BOOL OnMouseWheelIntDelta(UINT, int, CPoint) { return TRUE; }
    void OnTimerRight(UINT_PTR) {}
    void OnTimerNarrow(UINT) {}
    LRESULT OnMessageRight(WPARAM, LPARAM) { return 0; }
    void OnMessageVoid(WPARAM, LPARAM) {}
};

// These checks run at compile time, so a signature type that becomes too lax or too strict stops
// the build. Each shape is tried with a matching handler, and most of them with a wrong one as
// well.
static_assert(kBinds<AfxSig_v_u_ii, CSignatures, decltype(&CSignatures::OnSizeRight)>);
static_assert(!kBinds<AfxSig_v_u_ii, CSignatures, decltype(&CSignatures::OnSizeWrongType)>);
static_assert(!kBinds<AfxSig_v_u_ii, CSignatures, decltype(&CSignatures::OnSizeWrongReturn)>);
static_assert(kBinds<AfxSig_v_u_p, CSignatures, decltype(&CSignatures::OnMouseMoveRight)>);
static_assert(!kBinds<AfxSig_v_u_p, CSignatures, decltype(&CSignatures::OnMouseMoveByReference)>);
static_assert(kBinds<AfxSig_b_u_s_p, CSignatures, decltype(&CSignatures::OnMouseWheelRight)>);
static_assert(!kBinds<AfxSig_b_u_s_p, CSignatures, decltype(&CSignatures::OnMouseWheelIntDelta)>);
static_assert(kBinds<AfxSig_v_TIMER, CSignatures, decltype(&CSignatures::OnTimerRight)>);
// On 32-bit targets UINT and UINT_PTR are the same size and the narrow handler may bind, so the
// first operand satisfies the check. On 64-bit targets they are 4 and 8 bytes, and the handler has
// to be rejected.
static_assert(sizeof(UINT) == sizeof(UINT_PTR) ||
              !kBinds<AfxSig_v_TIMER, CSignatures, decltype(&CSignatures::OnTimerNarrow)>);
static_assert(kBinds<AfxSig_l_w_l, CSignatures, decltype(&CSignatures::OnMessageRight)>);
static_assert(!kBinds<AfxSig_l_w_l, CSignatures, decltype(&CSignatures::OnMessageVoid)>);
// Handlers inherited from CWnd bind in a derived class's map.
static_assert(kBinds<AfxSig_v_u_ii, CSignatures, decltype(&CWnd::OnSize)>);
// A pointer to a base class member converts implicitly to one of the derived class, which is what
// lets a derived map name a CWnd handler without redeclaring it.
static_assert(kBinds<AfxSig_i_CREATE, CSignatures, decltype(&CWnd::OnCreate)>);

}  // namespace
