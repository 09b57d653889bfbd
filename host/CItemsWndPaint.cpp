// CItemsWnd painting: the off-screen bitmap and the renewal rectangles that
// items hand over. What a paint does with them is still small: WM_PAINT
// validates the window and keeps the rectangles, which stay bounded (see
// AddValidateRect).
#include "host/CItemsWnd.h"

#include "host/CItemsRenewalRectSettingInterface.h"

void CItemsWnd::CreateOffscreen(const CSize& size) {
    if (!m_dibOffscreen) m_dibOffscreen = new CRDibOffscreen;
    if (m_dibOffscreen->Create(size, 24)) return;
    delete m_dibOffscreen;
    m_dibOffscreen = nullptr;
}

CRDib* CItemsWnd::GetDibOffscreen() const {
    return m_dibOffscreen;
}

void CItemsWnd::SetRenewalRectAlgorithm(CItemsRenewalRectSettingInterface* algorithm) {
    if (!algorithm) return;
    delete m_renewalRectAlgorithm;
    m_renewalRectAlgorithm = algorithm;
}

void CItemsWnd::AddValidateRect(const CRect& rect) {
    if (!GetSafeHwnd() || rect.IsRectEmpty()) return;
    CRect windowArea = rect;
    windowArea.OffsetRect(GetBasePosition());
    ::InvalidateRect(GetSafeHwnd(), &windowArea, FALSE);
    if (m_renewalRectAlgorithm) {
        m_renewalRectAlgorithm->AddRenewalRect(m_renewalRects, rect, 5);
        return;
    }
    // Without an algorithm the list holds one rectangle: the union of all areas.
    if (m_renewalRects.GetSize() == 0) {
        m_renewalRects.Add(rect);
        return;
    }
    m_renewalRects[0].UnionRect(CRect(m_renewalRects[0]), rect);
}

void CItemsWnd::OnPaint() {
    CPaintDC dc(this);
}

BOOL CItemsWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}  // the bitmap covers everything
