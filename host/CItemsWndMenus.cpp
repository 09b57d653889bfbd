// CItemsWnd popup menus, tool tips and help.
//
// Map:
//   CToolTipManager ...... the window's two tool-tip controls (normal and
//                          balloon) and the tip registered now; made by
//                          Create, its controls by OnCreate, all of it gone
//                          at OnDestroy
//   popup menus .......... ShowPopupMenu (resource, menu, request), the
//                          queue of posted requests, ShowPopupMenuCore: load,
//                          place, update, track, route
//   tool tips ............ UpdateToolTip after WM_MOUSEMOVE, the relay in
//                          PreTranslateMessage
//   help ................. WM_HELP to the listeners
//
// A menu's modal loop runs application code (update handlers, commands, the
// owner's messages): after it nothing of the window is touched, since the
// window may be gone.
#include "host/CItemsWnd.h"

#include "host/CItemHelpNotifyInterface.h"
#include "platform/CRCmdTarget.h"
#include "platform/CRMachineInfo.h"

#include <algorithm>
#include <climits>

// ---- the tool-tip manager ---------------------------------------------------------

class CItemsWnd::CToolTipManager {
public:
    explicit CToolTipManager(CItemsWnd* wnd) : m_wnd(wnd) {}
    CToolTipManager(const CToolTipManager&) = delete;
    CToolTipManager& operator=(const CToolTipManager&) = delete;
    ~CToolTipManager() {
        DestroyControls();
        if (m_highContrastFont) ::DeleteObject(m_highContrastFont);
    }

    void CreateControls() {
        CreateControl(m_normal, TTS_ALWAYSTIP | TTS_NOPREFIX);
        CreateControl(m_balloon, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
    }

    void DestroyControls() {
        if (m_normal.GetSafeHwnd()) m_normal.DestroyWindow();
        if (m_balloon.GetSafeHwnd()) m_balloon.DestroyWindow();
    }

    void Relay(MSG* msg) {
        if (m_normal.GetSafeHwnd()) m_normal.RelayEvent(msg);
        if (m_balloon.GetSafeHwnd()) m_balloon.RelayEvent(msg);
    }

    // The tip is registered again only when it changed: a registration
    // starts the control's wait for the initial delay anew.
    void Register(const CItemInterface::CToolTipInfo& tip, const CItem* item) {
        if (tip == m_current) return;
        m_current = tip;
        for (CToolTipCtrl* control : {&m_balloon, &m_normal})
            if (control->GetSafeHwnd()) control->DelTool(m_wnd, kToolId);
        if (!tip.bShow) return;
        CToolTipCtrl& control = tip.bBalloon ? m_balloon : m_normal;
        if (!control.GetSafeHwnd()) return;
        if (item && HighContrast()) SetHighContrastFont(control, item->GetLogfont());
        control.AddTool(m_wnd, tip.strText, &tip.rcArea, kToolId);
    }

    CToolTipCtrl m_normal;
    CToolTipCtrl m_balloon;

private:
    static constexpr UINT_PTR kToolId = 1;
    static constexpr int kMaxTipWidth = 512;

    void CreateControl(CToolTipCtrl& control, DWORD style) {
        if (control.GetSafeHwnd() || !control.Create(m_wnd, style)) return;
        control.Activate(TRUE);
        control.SetMaxTipWidth(kMaxTipWidth);
    }

    static bool HighContrast() {
        if (!CRMachineInfo::IsWindowsVISTAorLater()) return false;
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof(contrast);
        return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
               (contrast.dwFlags & HCF_HIGHCONTRASTON);
    }

    // The manager owns one font: a new one replaces it once the control
    // uses the new one.
    void SetHighContrastFont(CToolTipCtrl& control, const LOGFONTW& logfont) {
        HFONT font = ::CreateFontIndirectW(&logfont);
        if (!font) return;
        control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (m_highContrastFont) ::DeleteObject(m_highContrastFont);
        m_highContrastFont = font;
    }

    CItemsWnd* m_wnd;
    CItemInterface::CToolTipInfo m_current;
    HFONT m_highContrastFont = nullptr;
};

void CItemsWnd::CreateToolTipManager() {
    if (!m_toolTipManager) m_toolTipManager = new CToolTipManager(this);
}

void CItemsWnd::CreateToolTipControls() {
    if (m_toolTipManager) m_toolTipManager->CreateControls();
}

void CItemsWnd::DestroyToolTipManager() {
    if (!m_toolTipManager) return;
    m_toolTipManager->DestroyControls();
    delete m_toolTipManager;
    m_toolTipManager = nullptr;
}

void CItemsWnd::GetToolTipCtrl(CToolTipCtrl*& normal, CToolTipCtrl*& balloon) const {
    normal = m_toolTipManager ? &m_toolTipManager->m_normal : nullptr;
    balloon = m_toolTipManager ? &m_toolTipManager->m_balloon : nullptr;
}

void CItemsWnd::RelayToolTipMessage(MSG* msg) {
    if (m_toolTipManager && msg->message >= WM_MOUSEMOVE && msg->message < 0x20E) m_toolTipManager->Relay(msg);
}

void CItemsWnd::UpdateToolTip() {
    if (!m_toolTipManager) return;
    CItemInterface::CToolTipInfo tip;
    CItem* item = m_onMouseItem;
    if (item) {
        const WORD serial = item->GetSerial();
        item->OnToolTipProc(m_mouseState.m_point - item->GetPositionBaseScale(), tip);
        if (!m_toolTipManager) return;  // the window went meanwhile
        if (!IsCreatedCItem(item, serial)) {
            item = nullptr;  // the item went: no tip
            tip = CItemInterface::CToolTipInfo();
        }
    }
    if (item) {
        CRect area;
        area.IntersectRect(tip.rcArea, item->GetRectMyScale());
        area.OffsetRect(item->GetRectBaseScale().TopLeft());
        tip.rcArea = BaseToClient(area);
    }
    m_toolTipManager->Register(tip, item);
}

// ---- popup menus ------------------------------------------------------------------

namespace {

bool IsAtCursor(const CPoint& ptOffset) {
    return ptOffset.x == INT_MIN || ptOffset.y == INT_MIN;
}

// The sub-menu of a loaded menu resource, or null.
HMENU SubMenuOf(HMENU bar, UINT nSubMenu) {
    if (!bar || nSubMenu >= static_cast<UINT>(::GetMenuItemCount(bar))) return nullptr;
    return ::GetSubMenu(bar, static_cast<int>(nSubMenu));
}

HMENU LoadMenuResource(UINT nIDResource) {
    return ::LoadMenuW(AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_MENU), MAKEINTRESOURCE(nIDResource));
}

}  // namespace

CPoint CItemsWnd::PopupMenuScreenPoint(const CPoint& ptOffset) const {
    CPoint screen;
    if (IsAtCursor(ptOffset)) {
        ::GetCursorPos(&screen);
    } else {
        screen = BaseToClient(ptOffset);
        ::ClientToScreen(GetSafeHwnd(), &screen);
    }
    screen.x = std::max(screen.x, static_cast<LONG>(::GetSystemMetrics(SM_XVIRTUALSCREEN)));
    screen.y = std::max(screen.y, static_cast<LONG>(::GetSystemMetrics(SM_YVIRTUALSCREEN)));
    return screen;
}

UINT CItemsWnd::ShowPopupMenuCore(const CItemInterface::CPopupMenuInfo& info) {
    CMenu loaded;  // a menu resource, held until the call ends
    HMENU menu = nullptr;
    if (info.nMenuKind == 0) {
        menu = reinterpret_cast<HMENU>(info.nMenuID);
    } else if (info.nMenuKind == 1) {
        loaded.Attach(LoadMenuResource(static_cast<UINT>(info.nMenuID)));
        menu = info.nSubMenu < 0 ? nullptr : SubMenuOf(loaded.GetSafeHmenu(), static_cast<UINT>(info.nSubMenu));
    }
    if (!menu || !::IsMenu(menu)) return static_cast<UINT>(-1);

    CWnd* safeOwner = info.hWndOwner ? nullptr : CWnd::GetSafeOwner(this);
    HWND owner = info.hWndOwner ? info.hWndOwner : (safeOwner ? safeOwner->GetSafeHwnd() : GetSafeHwnd());
    const CPoint at = PopupMenuScreenPoint(info.ptOffset);
    CCmdTarget* target = info.pCmdTarget;
    if (target) CRCmdTarget::UpdateCmdTarget(target, CMenu::FromHandle(menu), info.bCmdUpdate, true);
    const UINT flags = info.nTrackFlags | TPM_RETURNCMD | (target ? TPM_NONOTIFY : 0);
    const UINT command = static_cast<UINT>(::TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr));
    // From here on only the copies above: the loop may have destroyed the window.
    if (!command) return 0;
    if (target) {
        target->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    } else if (!(info.nTrackFlags & (TPM_NONOTIFY | TPM_RETURNCMD))) {
        ::PostMessageW(owner, WM_COMMAND, command, 0);
    }
    return command;
}

UINT CItemsWnd::ShowPopupMenu(UINT nIDResource, UINT nSubMenu, CPoint* pt, CCmdTarget* pTarget, bool bUpdate,
                              UINT nFlags, HWND hOwner) {
    CMenu loaded;
    loaded.Attach(LoadMenuResource(nIDResource));
    HMENU sub = SubMenuOf(loaded.GetSafeHmenu(), nSubMenu);
    if (!sub) return static_cast<UINT>(-1);
    return ShowPopupMenu(CMenu::FromHandle(sub), pt, pTarget, bUpdate, nFlags, hOwner);
}

UINT CItemsWnd::ShowPopupMenu(CMenu* pMenu, CPoint* pt, CCmdTarget* pTarget, bool bUpdate, UINT nFlags,
                              HWND hOwner) {
    CItemInterface::CPopupMenuInfo info;
    if (pt) info.ptOffset = *pt;
    info.pCmdTarget = pTarget;
    info.bCmdUpdate = bUpdate;
    info.nTrackFlags = nFlags;
    info.hWndOwner = hOwner;
    info.SetMenuHandle(pMenu ? pMenu->GetSafeHmenu() : nullptr);
    return ShowPopupMenuCore(info);
}

UINT CItemsWnd::ShowPopupMenu(const CItemInterface::CPopupMenuInfo& info, bool bPost) {
    if (!bPost) return ShowPopupMenuCore(info);
    m_queuedPopupMenus.Add(info);
    PostMessage(WM_ITEMSWND_SHOWPOPUPMENU, 0, 0);
    return 0;
}

LRESULT CItemsWnd::OnShowPopupMenu(WPARAM, LPARAM) {
    if (m_showingQueuedMenu) {
        ++m_deferredMenuRequests;  // the menu open now would refuse a second one
        return 0;
    }
    if (m_queuedPopupMenus.IsEmpty()) return 0;
    // Off the queue before it is shown: a later request must find the next entry.
    const CItemInterface::CPopupMenuInfo info = m_queuedPopupMenus.GetAt(0);
    m_queuedPopupMenus.RemoveAt(0);
    m_showingQueuedMenu = true;
    CWndWatch watch(this);
    ShowPopupMenuCore(info);
    if (!watch.IsAlive()) return 0;
    m_showingQueuedMenu = false;
    for (; m_deferredMenuRequests > 0; --m_deferredMenuRequests)
        if (GetSafeHwnd()) PostMessage(WM_ITEMSWND_SHOWPOPUPMENU, 0, 0);
    return 0;
}

// ---- help -----------------------------------------------------------------------

void CItemsWnd::AddHelpNotifyInterface(CItemHelpNotifyInterface* listener) {
    if (listener) m_helpNotifyInterfaces.Add(listener);
}

BOOL CItemsWnd::OnHelpInfo(HELPINFO* pHelpInfo) {
    // A listener may add listeners: those added now hear the next WM_HELP.
    const INT_PTR count = m_helpNotifyInterfaces.GetSize();
    for (INT_PTR i = 0; i < count && i < m_helpNotifyInterfaces.GetSize(); ++i)
        m_helpNotifyInterfaces.GetAt(i)->OnHelp(pHelpInfo);
    return TRUE;
}
