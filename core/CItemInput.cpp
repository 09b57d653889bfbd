// CItem input: the OnBase... handlers the host window calls for mouse
// buttons, moves, the wheel, keys and focus. Every handler watches the item:
// a handler that destroys or deletes the item ends the handling at once, and
// the item is not touched again.
#include "core/CItem.h"

#include "host/CItemsWnd.h"
#include "host/CMouseState.h"

#include <climits>
#include <vector>

template <class Body>
bool CItem::RunAsUserEvent(Body&& body) {
    // Nested handlers on one item leave the flag set until the outermost ends.
    CLifeWatch watch(this);
    const bool wasEventing = IsUserEventing();
    SetFlag(FLAG_USER_EVENTING, true);
    const bool result = body(watch);
    if (watch.IsAlive()) SetFlag(FLAG_USER_EVENTING, wasEventing);
    return result;
}

bool CItem::SendMouseButtonEvent(enumMOUSEEVENT event) {
    return CallModulesThenItem(&CItemInterface::OnMouseButtonEvent, event);
}

void CItem::MoveFocusOnButtonDown() {
    if (IsFocusRight()) {
        if (m_itemsWnd) m_itemsWnd->SetFocusItem(Badge(), this);
        return;
    }
    if (m_parent) m_parent->SetFocus();
}

void CItem::OnBaseLButtonDown(UINT nFlags, CPoint point) {
    RunAsUserEvent([&](const CLifeWatch& watch) {
        if (!SendMouseButtonEvent(MOUSEEVENT_LBUTTONDOWN)) return false;
        // Captured before any module sees the press.
        if (IsButtonDownMouseCapture() && m_itemsWnd) {
            m_itemsWnd->SetCaptureItem(Badge(), this);
            if (!watch.IsAlive()) return false;
        }
        MoveFocusOnButtonDown();
        if (!watch.IsAlive()) return false;
        return CallModulesThenItem(&CItemInterface::OnLButtonDown, nFlags, point);
    });
}

void CItem::OnBaseLButtonUp(UINT nFlags, CPoint point) {
    RunAsUserEvent([&](const CLifeWatch& watch) {
        if (!SendMouseButtonEvent(MOUSEEVENT_LBUTTONUP)) return false;
        if (!CallModulesThenItem(&CItemInterface::OnLButtonUp, nFlags, point)) return false;
        CaptureOff();
        return watch.IsAlive();
    });
}

void CItem::OnBaseLButtonDblClk(UINT nFlags, CPoint point) {
    RunAsUserEvent([&](const CLifeWatch&) {
        if (!SendMouseButtonEvent(MOUSEEVENT_LBUTTONDBLCLK)) return false;
        return CallModulesThenItem(&CItemInterface::OnLButtonDblClk, nFlags, point);
    });
}

void CItem::OnBaseRButtonDown(UINT nFlags, CPoint point) {
    RunAsUserEvent([&](const CLifeWatch& watch) {
        if (!SendMouseButtonEvent(MOUSEEVENT_RBUTTONDOWN)) return false;
        MoveFocusOnButtonDown();
        if (!watch.IsAlive()) return false;
        return CallModulesThenItem(&CItemInterface::OnRButtonDown, nFlags, point);
    });
}

void CItem::OnBaseRButtonUp(UINT nFlags, CPoint point) {
    RunAsUserEvent([&](const CLifeWatch&) {
        if (!SendMouseButtonEvent(MOUSEEVENT_RBUTTONUP)) return false;
        return CallModulesThenItem(&CItemInterface::OnRButtonUp, nFlags, point);
    });
}

void CItem::OnBaseMouseMove(UINT nFlags, CPoint point, CItem* captured) {
    CallModulesThenItem(&CItemInterface::OnMouseMove, nFlags, point, captured);
}

bool CItem::IsKeyRoutedToChild() const {
    // Parts of a composite control: shown, enabled, unable to hold the focus.
    return IsVisible() && IsEnabledInherit() && !IsFocusRight();
}

bool CItem::OnBaseMouseWheel(UINT nFlags, short delta, CPoint point) {
    bool handled = false;
    RunAsUserEvent([&](const CLifeWatch& watch) {
        handled = OnMouseWheel(nFlags, delta, point);
        if (handled || !watch.IsAlive()) return true;
        ForEachChild(false, [&](CItem* child) {
            if (!child->IsKeyRoutedToChild()) return true;
            handled = child->OnBaseMouseWheel(nFlags, delta, point);
            return !handled;  // the first child that takes it ends the search
        });
        return true;
    });
    return handled;
}

bool CItem::NotifyKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CLifeWatch watch(this);
    const bool handled = OnBaseKeyDown(nChar, nRepCnt, nFlags);
    if (handled || !watch.IsAlive()) return handled;
    return NotifyParentOfKeyDown(nChar, nRepCnt, nFlags);
}

bool CItem::OnBaseKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    bool handled = false;
    RunAsUserEvent([&](const CLifeWatch& watch) {
        handled = OnKeyDown(nChar, nRepCnt, nFlags);
        if (handled || !watch.IsAlive()) return true;
        // Every such child is asked, even after one has taken the key.
        ForEachChild(false, [&](CItem* child) {
            if (child->IsKeyRoutedToChild())
                handled = child->OnBaseKeyDown(nChar, nRepCnt, nFlags) || handled;
        });
        return true;
    });
    return handled;
}

bool CItem::NotifyParentOfKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The chain is noted first: an ancestor's handler may delete the items
    // above it, and a deleted ancestor can no longer name its parent.
    std::vector<CChildRef> ancestors;
    for (CItem* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        ancestors.push_back({ancestor, ancestor->m_serial});
    CItemsWnd* itemsWnd = m_itemsWnd;
    const CItemsWnd::CWndWatch wndWatch(itemsWnd);
    bool handled = false;
    for (const CChildRef& ancestor : ancestors) {
        if (!itemsWnd || !wndWatch.IsAlive() || !itemsWnd->IsCreatedCItem(ancestor.item, ancestor.serial))
            break;
        handled = ancestor.item->OnBaseChildKeyDownNotify(nChar, nRepCnt, nFlags);
        if (handled) break;
    }
    return handled;
}

bool CItem::OnBaseChildKeyDownNotify(UINT nChar, UINT nRepCnt, UINT nFlags) {
    bool handled = false;
    RunAsUserEvent([&](const CLifeWatch&) {
        const bool alive = ForEachHookModule([&](CItemHookModule* module) {
            handled = module->OnChildKeyDownNotify(nChar, nRepCnt, nFlags) || handled;
            return true;
        });
        if (alive && !handled) handled = OnChildKeyDownNotify(nChar, nRepCnt, nFlags);
        return true;
    });
    return handled;
}

void CItem::OnBaseSetFocus() {
    OnSetFocus();
}

void CItem::OnBaseKillFocus() {
    OnKillFocus();
}

CMouseState CItem::GetNowCMouseState() const {
    return m_itemsWnd ? m_itemsWnd->GetMouseState() : CMouseState();
}

CPoint CItem::GetLastLButtonDownPoint() const {
    return GetNowCMouseState().m_lastLButtonDownPoint - GetRectBaseScale().TopLeft();
}

// ---- popup menus ----------------------------------------------------------------

UINT CItem::ShowPopupMenu(UINT nIDResource, UINT nSubMenu, CPoint* pt, CCmdTarget* pTarget, bool bUpdate,
                          UINT nFlags, HWND hOwner) {
    if (!m_itemsWnd) return static_cast<UINT>(-1);
    CPoint base;
    if (pt) base = *pt + GetPositionBaseScale();
    return m_itemsWnd->ShowPopupMenu(nIDResource, nSubMenu, pt ? &base : nullptr, pTarget, bUpdate, nFlags,
                                     hOwner);
}

UINT CItem::ShowPopupMenu(const CPopupMenuInfo& info) {
    if (!m_itemsWnd) return static_cast<UINT>(-1);
    CPopupMenuInfo request = info;
    if (request.ptOffset.x != INT_MIN && request.ptOffset.y != INT_MIN)
        request.ptOffset += GetPositionBaseScale();
    return m_itemsWnd->ShowPopupMenuCore(Badge(), request);
}
