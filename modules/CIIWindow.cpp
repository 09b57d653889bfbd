#include "modules/CIIWindow.h"

#include "host/CItemsWnd.h"

#include <algorithm>

namespace {

CPoint ClientOrigin(HWND hwnd) {
    POINT origin{0, 0};
    if (hwnd) ::ClientToScreen(hwnd, &origin);
    return CPoint(origin);
}

}  // namespace

// ---- the parents hook ----------------------------------------------------------------

CIIWindow::CIIWindowParentsHook::~CIIWindowParentsHook() {
    *m_alive = false;
}

void CIIWindow::CIIWindowParentsHook::AddWindow(CIIWindow* window) {
    if (!HasWindow(window)) m_windows.Add(window);
}

void CIIWindow::CIIWindowParentsHook::RemoveWindow(CIIWindow* window) {
    for (INT_PTR i = m_windows.GetSize(); i-- > 0;) {
        if (m_windows[i] == window) m_windows.RemoveAt(i);
    }
    if (m_windows.GetSize() == 0) delete this;
}

bool CIIWindow::CIIWindowParentsHook::HasWindow(const CIIWindow* window) const {
    for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) {
        if (m_windows[i] == window) return true;
    }
    return false;
}

void CIIWindow::CIIWindowParentsHook::RefreshWindows(bool onlyMovingInvisible) {
    std::vector<CIIWindow*> windows;
    for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) windows.push_back(m_windows[i]);
    const std::shared_ptr<bool> alive = m_alive;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!*alive) return;
        if (!HasWindow(*it)) continue;  // it left (or was deleted) meanwhile
        if (onlyMovingInvisible && !(*it)->IsMovingInvisible()) continue;
        (*it)->RefreshWindow();
    }
}

void CIIWindow::CIIWindowParentsHook::OnChangedPosition(bool) {
    RefreshWindows(false);
}

void CIIWindow::CIIWindowParentsHook::OnChangedRectFinished() {
    RefreshWindows(false);
}

void CIIWindow::CIIWindowParentsHook::OnMoveEnd(bool) {
    RefreshWindows(true);
}

// ---- the module ------------------------------------------------------------------------

CIIWindow::CIIWindow(CItem* item) : CItemHookModule(item) {}

CIIWindow::~CIIWindow() {
    *m_alive = false;
    ReleaseWindow();
}

bool CIIWindow::SetWindow(HWND hwnd) {
    if (!::IsWindow(hwnd)) return false;
    if (hwnd == m_window) return true;
    ReleaseWindow();
    m_window = hwnd;
    SetParentsHook();
    return true;
}

void CIIWindow::ReleaseWindow() {
    m_window = NULL;
    RelaseParentsHook();
}

void CIIWindow::SetParentsHook() {
    SyncParentsHook();
    if (CItemsWnd* wnd = GetItemsWnd()) SetHookWindow(wnd->GetSafeHwnd());
}

void CIIWindow::RelaseParentsHook() {
    ReleaseHookWindow();
    LeaveParentsHooks(std::vector<CHookedItem>());
}

// Joins the hooks of the item and its ancestors as they are now before
// leaving those it no longer sits under, so that a hook it stays with never
// empties (and deletes itself) on the way.
void CIIWindow::SyncParentsHook() {
    std::vector<CHookedItem> current;
    for (CItem* item = GetItem(); item && item->GetItemsWnd(); item = item->GetParentItem()) {
        CIIWindowParentsHook::CreateModule(item)->AddWindow(this);
        current.push_back(CHookedItem{item, item->GetSerial()});
    }
    LeaveParentsHooks(current);
}

// Leaves every hook joined that is not among `keep`, and keeps those. An
// item that was destroyed (and its hook with it) is skipped.
void CIIWindow::LeaveParentsHooks(const std::vector<CHookedItem>& keep) {
    std::vector<CHookedItem> joined;
    joined.swap(m_hookedItems);
    m_hookedItems = keep;
    CItemsWnd* wnd = GetItemsWnd();
    for (const CHookedItem& entry : joined) {
        const bool kept = std::any_of(keep.begin(), keep.end(), [&](const CHookedItem& k) {
            return k.item == entry.item && k.serial == entry.serial;
        });
        if (kept || !wnd || !wnd->IsCreatedCItem(entry.item, entry.serial)) continue;
        if (CIIWindowParentsHook* hook = CIIWindowParentsHook::GetModule(entry.item)) hook->RemoveWindow(this);
    }
}

bool CIIWindow::IsParentsHookCurrent() const {
    size_t at = 0;
    for (const CItem* item = GetItem(); item && item->GetItemsWnd(); item = item->GetParentItem(), ++at) {
        if (at >= m_hookedItems.size() || m_hookedItems[at].item != item) return false;
    }
    return at == m_hookedItems.size();
}

void CIIWindow::SetInvisibleMove(bool invisibleMove) {
    if (m_invisibleMove == invisibleMove) return;
    m_invisibleMove = invisibleMove;
    RefreshWindow();
}

bool CIIWindow::IsShown() const {
    const CItem* item = GetItem();
    if (!item->IsDrawn()) return false;
    if (!m_movingInvisible) return true;
    for (; item && item->GetItemsWnd(); item = item->GetParentItem()) {
        if (item->IsMoving()) return false;
    }
    return true;
}

CRect CIIWindow::CalcWindowRect() const {
    CItemsWnd* wnd = GetItemsWnd();
    CRect rect = GetItem()->GetRectWindowScale();
    if (wnd->IsScaled()) rect = wnd->CalcScaleRect(rect, 0);
    // From the host window's client area to the window's parent's: client
    // origins on both sides, so that borders of either window do not count.
    const LONG style = ::GetWindowLongW(m_window, GWL_STYLE);
    const LONG exStyle = ::GetWindowLongW(m_window, GWL_EXSTYLE);
    CPoint shift = ClientOrigin(wnd->GetSafeHwnd());
    if (style & WS_CHILD) shift -= ClientOrigin(::GetParent(m_window));
    rect.OffsetRect(shift);
    const bool hasMenu = !(style & WS_CHILD) && ::GetMenu(m_window) != NULL;
    ::AdjustWindowRectEx(&rect, static_cast<DWORD>(style), hasMenu, static_cast<DWORD>(exStyle));
    return rect;
}

void CIIWindow::RefreshWindow() {
    if (!m_window || !::IsWindow(m_window)) return;
    CItemsWnd* wnd = GetItemsWnd();
    if (!wnd || !wnd->GetSafeHwnd()) return;
    // The item may have moved under another parent since the hooks were set.
    if (!IsParentsHookCurrent()) SyncParentsHook();
    const bool shown = IsShown();
    const HWND window = m_window;
    if (!m_invisibleMove && !shown) {
        ::ShowWindow(window, SW_HIDE);
        return;
    }
    const CRect rect = CalcWindowRect();
    const std::shared_ptr<bool> alive = m_alive;
    // Moving the window runs its handlers, which may delete this module.
    ::MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    if (!*alive || m_window != window || !::IsWindow(window)) return;
    ::ShowWindow(window, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CIIWindow::OnDestroy() {
    ReleaseWindow();
}

void CIIWindow::OnDrawableChanged() {
    RefreshWindow();
}

void CIIWindow::OnSubProcAfterProcessed(UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message != WM_SIZE && message != CItemsWnd::WM_ITEMSWND_ONSIZE) return;
    CItemsWnd* wnd = GetItemsWnd();
    if (wnd && wnd->IsScaled()) RefreshWindow();
}
