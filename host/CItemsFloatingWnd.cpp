/*
 * Implements a child window that stacks two item windows it owns: a title bar, hidden at first,
 * and a main window that fills the rest. Changes of size, title height or title visibility all end
 * in SetItemsWnds, which recomputes both positions from the client area. An optional rearranger,
 * hooked to the parent, keeps the whole window at set margins from the parent's edges.
 */
#include "host/CItemsFloatingWnd.h"

#include "host/CItemsWnd.h"
#include "platform/CRRearrangeChildWindow.h"

#include <algorithm>

namespace {

constexpr DWORD kItemsWndStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

BEGIN_MESSAGE_MAP(CItemsFloatingWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CItemsFloatingWnd::CItemsFloatingWnd(HWND hParent) : m_titleBarHeight(::GetSystemMetrics(SM_CYCAPTION)) {
    // Created as a popup of the desktop and then made a child, so that the
    // parent may be any window, of any thread's or none.
    CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), _T("CItemsFloatingWnd"), WS_POPUP,
             CRect(0, 0, 0, 0), CWnd::FromHandle(::GetDesktopWindow()), 0, nullptr);
    // The style turns to WS_CHILD before SetParent, as Windows expects when a top-level window
    // becomes a child; SetParent does not change these styles itself.
    ModifyStyle(WS_POPUP, WS_CHILD, 0);
    ::SetParent(GetSafeHwnd(), ::IsWindow(hParent) ? hParent : nullptr);
    ModifyStyle(0, WS_VISIBLE | WS_CLIPCHILDREN, 0);

    m_titleBarWnd = CreateItemsWnd(GetSafeHwnd(), m_titleBarHeight);
    m_mainWnd = CreateItemsWnd(GetSafeHwnd(), 10);
    m_titleBarVisible = true;
    if (m_titleBarWnd) {
        m_titleBarWnd->ShowWindow(SW_HIDE);
        m_titleBarVisible = false;
        SetItemsWnds();
    }
    SetItemsWnds();
}

CItemsWnd* CItemsFloatingWnd::CreateItemsWnd(HWND parent, int height) {
    auto* wnd = new CItemsWnd;
    wnd->Create(parent, CRect(0, 0, 10, height), kItemsWndStyle, 0);
    return wnd;
}

CItemsFloatingWnd::~CItemsFloatingWnd() {
    // The rearranger goes first, while the window it has a rule for still exists. Each pointer is
    // nulled at once because the layout and focus handlers test it.
    delete m_rearranger;
    m_rearranger = nullptr;
    delete m_titleBarWnd;
    m_titleBarWnd = nullptr;
    delete m_mainWnd;
    m_mainWnd = nullptr;
}

BOOL CItemsFloatingWnd::DestroyWindow() {
    if (::IsWindow(GetSafeHwnd())) {
        EnableWindow(FALSE);
        ShowWindow(SW_HIDE);
        ::SetParent(GetSafeHwnd(), ::GetDesktopWindow());
        // The constructor's steps in reverse: back to the desktop first, and only then from
        // WS_CHILD to WS_POPUP.
        ModifyStyle(WS_CHILD, WS_POPUP, 0);
    }
    return CWnd::DestroyWindow();
}

BOOL CItemsFloatingWnd::PreCreateWindow(CREATESTRUCT& cs) {
    return CWnd::PreCreateWindow(cs);
}

// OnCreate calls this from within CreateEx, before the constructor has made either child, hence
// the null checks.
void CItemsFloatingWnd::SetItemsWnds() {
    CRect client;
    GetClientRect(&client);
    const bool titleShown = m_titleBarWnd && m_titleBarVisible;
    if (titleShown && m_titleBarWnd->GetSafeHwnd()) {
        m_titleBarWnd->SetWindowPos(nullptr, client.left, client.top, client.Width(), m_titleBarHeight,
                                    SWP_NOZORDER);
    }
    if (!m_mainWnd || !m_mainWnd->GetSafeHwnd()) return;
    int top = 0;
    if (titleShown && m_titleBarWnd->GetSafeHwnd()) {
        CRect title;
        // Takes the height the title bar really has, not the one requested. With a client area 100
        // high and a title of 20, the main window gets top 20 and height 80; with only 15 the
        // height is held at 0 instead of -5.
        m_titleBarWnd->GetWindowRect(&title);
        top = title.Height();
    }
    m_mainWnd->SetWindowPos(nullptr, client.left, top, client.Width(), std::max(0, int(client.bottom) - top),
                            SWP_NOZORDER);
}

void CItemsFloatingWnd::SetTitleBarVisible(bool visible) {
    if (!m_titleBarWnd || m_titleBarVisible == visible) return;
    m_titleBarWnd->ShowWindow(visible ? SW_SHOW : SW_HIDE);
    m_titleBarVisible = visible;
    SetItemsWnds();
}

// Heights below 1 are refused and leave the old one in place. A height set while the title bar is
// hidden is stored and applied when SetTitleBarVisible next lays out the windows.
bool CItemsFloatingWnd::SetTitleBarHeight(int height) {
    if (height < 1) return false;
    if (height == m_titleBarHeight) return true;
    m_titleBarHeight = height;
    SetItemsWnds();
    return true;
}

void CItemsFloatingWnd::SetAutoResize(bool enable, const CRect& margins) {
    if (!enable) {
        delete m_rearranger;
        m_rearranger = nullptr;
        return;
    }
    if (!m_rearranger) m_rearranger = new CRRearrangeChildWindow;
    m_autoResizeMargins = margins;
    CWnd* parent = GetParent();
    if (!parent) return;
    // Right and bottom margins are negated below, so positive values inset the window on all four
    // sides: 10 goes in as 10 for left and top, as -10 for right and bottom.
    m_rearranger->SetHookWindow(parent->GetSafeHwnd());
    // One rule per window: a later call replaces the earlier margins.
    m_rearranger->AddSetting(
        GetSafeHwnd(),
        CRRearrangeRect(CRRearrangeRect::OFFSETMODE_LEFT, margins.left, CRRearrangeRect::OFFSETMODE_TOP,
                        margins.top, CRRearrangeRect::OFFSETMODE_RIGHT, -margins.right,
                        CRRearrangeRect::OFFSETMODE_BOTTOM, -margins.bottom));
    // A minimised parent has no useful client size to arrange by, so only the rule is registered
    // then.
    if (!parent->IsIconic()) m_rearranger->RefreshRearrange();
}

void CItemsFloatingWnd::GetAutoResize(bool& enabled, CRect& margins) const {
    // The rearranger's existence is itself the enabled flag; SetAutoResize deletes it to switch
    // off.
    enabled = m_rearranger != nullptr;
    if (enabled) {
        margins = m_autoResizeMargins;
    } else {
        margins.SetRectEmpty();
    }
}

int CItemsFloatingWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    SetItemsWnds();
    return 0;
}

void CItemsFloatingWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    SetItemsWnds();
}

void CItemsFloatingWnd::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // Passes the keyboard focus on, so that key input reaches the main window's items and not this
    // bare container.
    if (m_mainWnd && m_mainWnd->GetSafeHwnd()) m_mainWnd->SetFocus();
}

BOOL CItemsFloatingWnd::OnEraseBkgnd(CDC*) {
    // Reports the background as erased without painting, which avoids flicker beneath the child
    // windows.
    return TRUE;
}
