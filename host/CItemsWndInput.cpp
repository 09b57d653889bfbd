// CItemsWnd sizing and the remaining handlers: the placement of the base
// item, scrolling, the timer and the registered messages not yet routed to
// items. Mouse routing is in CItemsWndMouse.cpp, keys and focus in
// CItemsWndKeyboard.cpp.
#include "host/CItemsWnd.h"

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
