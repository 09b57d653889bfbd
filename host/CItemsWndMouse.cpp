// CItemsWnd mouse routing: the mouse state in base coordinates, the hit test
// (modal item, popups, base tree, accept-mouse modes), mouse-in/out and
// touch-in/out, the button, move, wheel, hover and leave handlers, capture
// and the cursor.
//
// Call flow of a message: SetMouseState converts the client point once
// (ClientToBase); ProcMouseMove finds the item under the mouse and tells the
// items that lost and gained it; RouteToMouseTarget hands the message to the
// captured item or the item under the mouse. Every call out to items or
// hooks is preceded by a check of the pointer and its serial, since any
// earlier handler may have destroyed the next receiver.
#include "host/CItemsWnd.h"

#include "core/CItemsLocalModules.h"

#include <commctrl.h>

#include <cmath>
#include <mutex>

namespace {

// Mode 0 takes the mouse unless the nearest ancestor below the root with a
// deciding mode (1 or 2; 3 is passed over) rejects it.
bool InheritsAcceptance(const CItem* item, const CItem* root) {
    for (const CItem* walk = item; walk && walk != root; walk = walk->GetParentItem()) {
        const CItem::enumACCEPTMOUSE mode = walk->GetAcceptMouse();
        if (mode == CItem::ACCEPTMOUSE_REJECT) return false;
        if (mode == CItem::ACCEPTMOUSE_ACCEPT) return true;
    }
    return true;
}

// The deepest item at the point (relative to item) that takes the mouse,
// the topmost child first.
CItem* HitTestItem(CItem* item, const CPoint& point, const CItem* root) {
    CItem* const hit = item->FindChildAtPoint(point, [&](CItem* child) -> CItem* {
        if (!child->IsVisibleRegard()) return nullptr;
        return HitTestItem(child, point - child->GetRect().TopLeft(), root);
    });
    if (hit) return hit;
    switch (item->GetAcceptMouse()) {
        case CItem::ACCEPTMOUSE_REJECT:
        case CItem::ACCEPTMOUSE_THROUGH:
            return nullptr;
        case CItem::ACCEPTMOUSE_ACCEPT:
            return item;
        case CItem::ACCEPTMOUSE_INHERIT:
            break;
    }
    return InheritsAcceptance(item, root) ? item : nullptr;
}

CItem* HitTestInside(CItem* root, const CPoint& basePoint) {
    return HitTestItem(root, basePoint - root->GetPositionBaseScale(), root);
}

HCURSOR ArrowCursor() {
    static std::once_flag once;
    static HCURSOR arrow = nullptr;
    std::call_once(once, [] { arrow = ::LoadCursorW(nullptr, IDC_ARROW); });
    return arrow;
}

}  // namespace

// ---- hit test ------------------------------------------------------------------

// The innermost modal item takes every point, outside it too: a click
// beside a modal item reaches it, so that it can close itself.

CItem* CItemsWnd::CalcOnMouseItem(const CPoint& basePoint) const {
    if (!m_baseItem) return nullptr;
    if (CItem* modal = GetModalItem()) return HitTestInside(modal, basePoint);
    // The hit tests are application code: each slot is read as the list is then.
    for (size_t slot = m_popupList.GetSlotCount(); slot-- > 0;) {
        CItem* popup = m_popupList.GetSlot(slot);
        if (!popup || !popup->IsDrawn()) continue;
        // A popup is hit only where it is, as any child: a mode-0 popup must
        // not take the whole window from the tree below it.
        const CItem* parent = popup->GetParentItem();
        const CPoint inParent = parent ? CPoint(basePoint - parent->GetPositionBaseScale()) : basePoint;
        if (!popup->OnCheckEffectiveMousePoint(inParent)) continue;
        if (CItem* hit = HitTestInside(popup, basePoint)) return hit;
    }
    return HitTestInside(m_baseItem, basePoint);
}

CItem* CItemsWnd::CalcOnMouseItem() const {
    return m_mouseState.m_valid ? CalcOnMouseItem(m_mouseState.m_point) : nullptr;
}

CPoint CItemsWnd::ClientToBase(const CPoint& clientPoint) const {
    const CPoint point = m_scaleSetting.m_scalable ? CalcScalePoint(clientPoint) : clientPoint;
    return point - GetBasePosition();
}

CPoint CItemsWnd::BaseToClient(const CPoint& basePoint) const {
    const CPoint point = basePoint + GetBasePosition();
    if (!m_scaleSetting.m_scalable || m_scaleSetting.m_scaleRateX <= 0 || m_scaleSetting.m_scaleRateY <= 0)
        return point;
    return CPoint(static_cast<int>(std::floor(point.x * m_scaleSetting.m_scaleRateX + 0.5)),
                  static_cast<int>(std::floor(point.y * m_scaleSetting.m_scaleRateY + 0.5)));
}

CRect CItemsWnd::BaseToClient(const CRect& baseRect) const {
    return CRect(BaseToClient(baseRect.TopLeft()), BaseToClient(baseRect.BottomRight()));
}

// ---- mouse state, in and out -------------------------------------------------------

void CItemsWnd::SetMouseState(UINT flags, const CPoint& clientPoint) {
    m_mouseState.m_point = ClientToBase(clientPoint);
    m_mouseState.m_tick = ::GetTickCount();
    m_mouseState.m_valid = true;
    m_mouseState.m_flags = flags;
}

bool CItemsWnd::ProcMouseMove(bool touch, bool leftDown) {
    if (leftDown) m_mouseState.m_lastLButtonDownPoint = m_mouseState.m_point;
    CItem* const now = CalcOnMouseItem();
    if (ITEMS_TRACE_ON(ROUTING) && m_mouseState.m_valid) TraceHitTest(m_mouseState.m_point, now);
    CItem* const previous = m_onMouseItem;
    CItem* const previousTouch = m_touchItem;
    // Serials taken before anything is called: each call below may destroy
    // the items the later ones are meant for, or delete the window.
    const WORD nowSerial = now ? now->GetSerial() : 0;
    const WORD previousSerial = previous ? previous->GetSerial() : 0;
    const WORD previousTouchSerial = previousTouch ? previousTouch->GetSerial() : 0;
    CWndWatch watch(this);
    m_onMouseItem = now;
    if (now) now->MarkBeenUnderMouse(Badge());
    if (previous && previous != now && IsCreatedCItem(previous, previousSerial))
        previous->OnMouseOut(m_capturedItem);
    if (!watch.IsAlive()) return false;
    if (now && now != previous && IsCreatedCItem(now, nowSerial))
        now->OnMouseIn(m_mouseState.m_point - now->GetPositionBaseScale(), m_capturedItem);
    if (!watch.IsAlive()) return false;
    if (!touch) return true;
    CItem* const touchNow = now && IsCreatedCItem(now, nowSerial) ? now : nullptr;
    m_touchItem = touchNow;
    if (previousTouch && previousTouch != now) {
        if (!ForEachEventHook([&](CItemEventHook* hook) {
                if (IsCreatedCItem(previousTouch, previousTouchSerial)) hook->OnHookTouchOut(previousTouch);
            }))
            return false;
        if (IsCreatedCItem(previousTouch, previousTouchSerial)) previousTouch->OnTouchOut();
        if (!watch.IsAlive()) return false;
    }
    if (touchNow && touchNow != previousTouch) {
        if (!ForEachEventHook([&](CItemEventHook* hook) {
                if (IsCreatedCItem(touchNow, nowSerial)) hook->OnHookTouchIn(touchNow);
            }))
            return false;
        if (IsCreatedCItem(touchNow, nowSerial)) touchNow->OnTouchIn();
    }
    return watch.IsAlive();
}

CItem* CItemsWnd::GetMouseFocusItem() const {
    CItem* item = m_capturedItem ? m_capturedItem : m_onMouseItem;
    return item && item->IsEnabledInherit() ? item : nullptr;
}

bool CItemsWnd::GetMouseTarget(CItem*& target, WORD& serial) const {
    target = GetMouseFocusItem();
    serial = target ? target->GetSerial() : 0;
    return target != nullptr;
}

template <class Handler>
void CItemsWnd::RouteToMouseTarget(Handler&& handler) {
    CItem* target = nullptr;
    WORD serial = 0;
    const bool found = GetMouseTarget(target, serial) && IsCreatedCItem(target, serial);
    if (ITEMS_TRACE_ON(ROUTING)) TraceRouted(found ? target : nullptr);
    if (!found) return;
    handler(*target, m_mouseState.m_point - target->GetPositionBaseScale());
}

template <class Handler, class AfterRoute>
void CItemsWnd::HandleMouseButton(UINT flags, CPoint point, bool touch, bool leftDown, Handler&& handler,
                                  AfterRoute&& afterRoute) {
    CWndWatch watch(this);
    SetMouseState(flags, point);
    if (!ProcMouseMove(touch, leftDown)) return;
    RouteToMouseTarget(handler);
    if (watch.IsAlive()) afterRoute();
}

void CItemsWnd::PostProcMouse() {
    if (m_postProcMousePending || !GetSafeHwnd()) return;
    ::PostMessageW(GetSafeHwnd(), WM_ITEMSWND_POSTPROCMOUSE, 0, 0);
    m_postProcMousePending = true;
}

// Items moved, resized or changed visibility since the last mouse message:
// in and out follow without a real mouse move.
LRESULT CItemsWnd::OnPostProcMouse(WPARAM, LPARAM) {
    m_postProcMousePending = false;
    ProcMouseMove(false, false);
    return 0;
}

// ---- capture ---------------------------------------------------------------------------

void CItemsWnd::SetCaptureItem(CItem* item) {
    if (item == m_capturedItem) return;
    CItem* previous = m_capturedItem;
    m_capturedItem = item;
    CWndWatch watch(this);
    if (previous) previous->OnCaptureChanged();
    // The handler may have captured again, destroyed the new item or
    // deleted the window.
    if (!watch.IsAlive() || m_capturedItem != item || !GetSafeHwnd()) return;
    const bool nativeCaptureIsOurs = ::GetCapture() == GetSafeHwnd();
    if (!item) {
        if (nativeCaptureIsOurs) ::ReleaseCapture();
        return;
    }
    if (!nativeCaptureIsOurs) ::SetCapture(GetSafeHwnd());
}

// The native window lost the capture (another window took it, or a menu or
// a move loop began): the captured item hears that it lost it too.
void CItemsWnd::OnCaptureChanged(CWnd* pWnd) {
    if (CItem* captured = m_capturedItem) {
        m_capturedItem = nullptr;
        CWndWatch watch(this);
        captured->OnCaptureChanged();
        if (!watch.IsAlive()) return;
        if (GetSafeHwnd() && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    }
    CWnd::OnCaptureChanged(pWnd);
}

// ---- cursor ----------------------------------------------------------------------------

void CItemsWnd::RefreshMouseCursor() {
    CItem* item = GetMouseFocusItem();
    HCURSOR cursor = item ? item->OnGetMouseCursor() : nullptr;
    ::SetCursor(cursor ? cursor : ArrowCursor());
}

// The cursor is set on every move by RefreshMouseCursor; the class cursor
// must not overwrite it in between.
BOOL CItemsWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd == this) return TRUE;
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---- handlers --------------------------------------------------------------------------

void CItemsWnd::OnMouseMove(UINT nFlags, CPoint point) {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    _TrackMouseEvent(&track);
    CWndWatch watch(this);
    HandleMouseButton(
        nFlags, point, false, false,
        [&](CItem& target, CPoint at) { target.OnBaseMouseMove(Badge(), nFlags, at, m_capturedItem); },
        [&] {
            UpdateToolTip();
            if (GetSafeHwnd()) RefreshMouseCursor();
        });
    if (watch.IsAlive()) CWnd::OnMouseMove(nFlags, point);
}

void CItemsWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press whose button is already up again is stale.
    if (::GetKeyState(VK_LBUTTON) >= 0) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    if (m_focusRightOnLButtonDown && ::GetFocus() != GetSafeHwnd()) {
        CWndWatch watch(this);
        CWnd::SetFocus();  // the focus items hear of it at once
        if (!watch.IsAlive()) return;
    }
    HandleMouseButton(
        nFlags, point, true, true, [&](CItem& target, CPoint at) { target.OnBaseLButtonDown(Badge(), nFlags, at); },
        [&] { CWnd::OnLButtonDown(nFlags, point); });
}

void CItemsWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    HandleMouseButton(
        nFlags, point, false, false, [&](CItem& target, CPoint at) { target.OnBaseLButtonUp(Badge(), nFlags, at); },
        [&] { CWnd::OnLButtonUp(nFlags, point); });
}

void CItemsWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    HandleMouseButton(
        nFlags, point, true, true, [&](CItem& target, CPoint at) { target.OnBaseLButtonDblClk(Badge(), nFlags, at); },
        [&] { CWnd::OnLButtonDblClk(nFlags, point); });
}

void CItemsWnd::OnRButtonDown(UINT nFlags, CPoint point) {
    HandleMouseButton(
        nFlags, point, true, false, [&](CItem& target, CPoint at) { target.OnBaseRButtonDown(Badge(), nFlags, at); },
        [&] { CWnd::OnRButtonDown(nFlags, point); });
}

void CItemsWnd::OnRButtonUp(UINT nFlags, CPoint point) {
    HandleMouseButton(
        nFlags, point, false, false, [&](CItem& target, CPoint at) { target.OnBaseRButtonUp(Badge(), nFlags, at); },
        [&] { CWnd::OnRButtonUp(nFlags, point); });
}

// The menu goes to the item that was pressed (the touch item), even when
// the mouse moved on meanwhile.
void CItemsWnd::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (pWnd != this && GetSafeHwnd()) {
        CPoint client = point;
        ScreenToClient(&client);
        SetMouseState(m_mouseState.m_flags, client);
        if (!ProcMouseMove(true, false)) return;
    }
    if (CItem* touch = m_touchItem)
        touch->OnContextMenu(m_mouseState.m_point - touch->GetPositionBaseScale());
}

BOOL CItemsWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    CWndWatch watch(this);
    const bool taken = m_focusItem && m_focusItem->OnBaseMouseWheel(Badge(), nFlags, zDelta, pt);
    if (!watch.IsAlive()) return TRUE;
    if (taken) return CWnd::OnMouseWheel(nFlags, zDelta, pt);
    const DWORD style = GetSafeHwnd() ? static_cast<DWORD>(::GetWindowLongW(GetSafeHwnd(), GWL_STYLE)) : 0;
    if ((style & (WS_VSCROLL | WS_HSCROLL)) && zDelta != 0) {
        const WPARAM code = zDelta < 0 ? SB_LINEDOWN : SB_LINEUP;
        ::SendMessageW(GetSafeHwnd(), (style & WS_VSCROLL) ? WM_VSCROLL : WM_HSCROLL, code, 0);
        if (!watch.IsAlive()) return TRUE;
    }
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CItemsWnd::OnMouseHover(UINT, CPoint) {
    CItem* item = GetMouseFocusItem();
    if (!item) return;
    if (auto* hover = item->FindHookModule<CItemsLocalModules::CIIMouseHover>()) hover->OnHover();
}

// The touch item stays: a context menu may still come for it.
void CItemsWnd::OnMouseLeave() {
    m_mouseState.m_tick = ::GetTickCount();
    m_mouseState.m_valid = false;
    m_mouseState.m_flags = 0;
    m_mouseState.m_point = CPoint(INT_MIN, INT_MIN);
    CItem* left = m_onMouseItem;
    if (!left) return;
    m_onMouseItem = nullptr;
    left->OnMouseOut(m_capturedItem);
}
