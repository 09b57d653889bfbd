// CItemsWnd input and sizing: the captured item, the focus item, the request
// to recompute the item under the mouse, the cursor, the placement of the
// base item, and the handlers of mouse, keyboard, sizing, scrolling, timer
// and the registered messages. Routing window messages to items is not done
// yet: the handlers pass the messages to the default procedure.
#include "host/CItemsWnd.h"

#include "core/CItemsLocalModules.h"

void CItemsWnd::SetCaptureItem(CItem* item) {
    if (item == m_capturedItem) return;
    CItem* previous = m_capturedItem;
    m_capturedItem = item;
    if (previous) previous->OnCaptureChanged();
    // The handler may have captured again, or destroyed the new item.
    if (m_capturedItem != item || !GetSafeHwnd()) return;
    const bool nativeCaptureIsOurs = ::GetCapture() == GetSafeHwnd();
    if (!item) {
        if (nativeCaptureIsOurs) ::ReleaseCapture();
        return;
    }
    if (!nativeCaptureIsOurs) ::SetCapture(GetSafeHwnd());
}

CItem* CItemsWnd::SetFocusItem(CItem* item) {
    CItem* previous = m_focusItem;
    if (item == previous) return previous;
    // Clearing the focus remembers the item, so it gets the focus back when
    // the native window regains it.
    m_focusItemSave = item ? nullptr : previous;
    const WORD serial = item ? item->GetSerial() : 0;
    if (previous) previous->OnKillFocus();
    // The old item's handler may have destroyed the new one.
    if (item && !IsCreatedCItem(item, serial)) item = nullptr;
    m_focusItem = item;
    if (item) item->OnSetFocus();
    return previous;
}

void CItemsWnd::PostProcMouse() {
    if (m_postProcMousePending || !GetSafeHwnd()) return;
    ::PostMessageW(GetSafeHwnd(), WM_ITEMSWND_POSTPROCMOUSE, 0, 0);
    m_postProcMousePending = true;
}

// The request is answered; the item under the mouse is recomputed here once
// mouse routing finds it.
LRESULT CItemsWnd::OnPostProcMouse(WPARAM, LPARAM) {
    m_postProcMousePending = false;
    return 0;
}

CItem* CItemsWnd::GetMouseFocusItem() const {
    CItem* item = m_capturedItem ? m_capturedItem : m_onMouseItem;
    return item && item->IsEnabledInherit() ? item : nullptr;
}

void CItemsWnd::RefreshMouseCursor() {
    CItem* item = GetMouseFocusItem();
    HCURSOR cursor = item ? item->OnGetMouseCursor() : nullptr;
    if (!cursor) {
        static const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
        cursor = arrow;
    }
    ::SetCursor(cursor);
}

void CItemsWnd::ProcSetRectBaseItem(const CSize& size, const CSize&, CRect& rect) {
    // The base item keeps the requested size at its place; fitting it to the
    // client area (centring, scroll bars, scaling) comes with sizing.
    m_processingBaseRect = true;
    rect = CRect(rect.TopLeft(), size);
    m_processingBaseRect = false;
}

void CItemsWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
}
void CItemsWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}
void CItemsWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}
void CItemsWnd::OnTimer(UINT_PTR nIDEvent) {
    CWnd::OnTimer(nIDEvent);
}
void CItemsWnd::OnMouseMove(UINT nFlags, CPoint point) {
    CWnd::OnMouseMove(nFlags, point);
}
void CItemsWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    CWnd::OnLButtonDown(nFlags, point);
}
void CItemsWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    CWnd::OnLButtonUp(nFlags, point);
}
void CItemsWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CWnd::OnLButtonDblClk(nFlags, point);
}
void CItemsWnd::OnRButtonDown(UINT nFlags, CPoint point) {
    CWnd::OnRButtonDown(nFlags, point);
}
void CItemsWnd::OnRButtonUp(UINT nFlags, CPoint point) {
    CWnd::OnRButtonUp(nFlags, point);
}
BOOL CItemsWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CItemsWnd::OnMouseHover(UINT, CPoint) {
    CItem* item = GetMouseFocusItem();
    if (!item) return;
    if (auto* hover = item->FindHookModule<CItemsLocalModules::CIIMouseHover>()) hover->OnHover();
}

void CItemsWnd::OnMouseLeave() {
    CWnd::OnMouseLeave();
}
void CItemsWnd::OnCaptureChanged(CWnd* pWnd) {
    CWnd::OnCaptureChanged(pWnd);
}
BOOL CItemsWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
void CItemsWnd::OnContextMenu(CWnd*, CPoint) {}
void CItemsWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}
void CItemsWnd::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
}
UINT CItemsWnd::OnGetDlgCode() {
    return DLGC_WANTALLKEYS;
}  // dialog navigation never takes keys from items
void CItemsWnd::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
}
void CItemsWnd::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
}
BOOL CItemsWnd::OnHelpInfo(HELPINFO* pHelpInfo) {
    return CWnd::OnHelpInfo(pHelpInfo);
}
void CItemsWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
}
LRESULT CItemsWnd::OnOnSizePost(WPARAM, LPARAM) {
    return 0;
}
LRESULT CItemsWnd::OnShowPopupMenu(WPARAM, LPARAM) {
    return 0;
}
