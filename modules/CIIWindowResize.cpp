#include "modules/CIIWindowResize.h"

#include "host/CItemsWnd.h"
#include "modules/CIIResize.h"
#include "platform/CRRect.h"

CIIWindowResize::~CIIWindowResize() = default;

WPARAM CIIWindowResize::GetSysCommand(int mode) {
    switch (mode) {
        case CRRect::SIDE_LEFT | CRRect::SIDE_TOP:
            return SC_SIZE + WMSZ_TOPLEFT;
        case CRRect::SIDE_TOP:
            return SC_SIZE + WMSZ_TOP;
        case CRRect::SIDE_TOP | CRRect::SIDE_RIGHT:
            return SC_SIZE + WMSZ_TOPRIGHT;
        case CRRect::SIDE_LEFT:
            return SC_SIZE + WMSZ_LEFT;
        case CRRect::SIDE_RIGHT:
            return SC_SIZE + WMSZ_RIGHT;
        case CRRect::SIDE_LEFT | CRRect::SIDE_BOTTOM:
            return SC_SIZE + WMSZ_BOTTOMLEFT;
        case CRRect::SIDE_BOTTOM:
            return SC_SIZE + WMSZ_BOTTOM;
        case CRRect::SIDE_RIGHT | CRRect::SIDE_BOTTOM:
            return SC_SIZE + WMSZ_BOTTOMRIGHT;
        case CRRect::SIDE_MOVE:
            return SC_MOVE + HTCAPTION;
        default:
            return 0;
    }
}

void CIIWindowResize::SetMode(int mode) {
    m_mode = mode;
    GetItem()->SetLButtonDownMouseCapture(GetSysCommand(mode) == 0);
}

CWnd* CIIWindowResize::GetTargetWindow() const {
    CItemsWnd* wnd = GetItemsWnd();
    if (!wnd || !wnd->GetSafeHwnd()) return nullptr;
    // A host window that is no child is the top-level window itself (its
    // parent chain, which GetParentOwner walks, is empty).
    if (!(wnd->GetStyle() & WS_CHILD)) return wnd;
    return wnd->GetParentOwner();
}

// The host window's mouse point is in base coordinates; on the screen it
// lies at (base position + point) times the scale rates from the client's
// origin.
CPoint CIIWindowResize::GetMousePosition() const {
    CItemsWnd* wnd = GetItemsWnd();
    if (!wnd || !wnd->GetSafeHwnd()) return CPoint(0, 0);
    const CPoint window = wnd->GetMouseState().m_point + wnd->GetBasePosition();
    const CRect scaled = wnd->CalcScaleRect(CRect(window, window), 0);
    POINT screen{scaled.left, scaled.top};
    ::ClientToScreen(wnd->GetSafeHwnd(), &screen);
    return CPoint(screen);
}

void CIIWindowResize::LButtonRelease() {
    m_drag.reset();
}

void CIIWindowResize::OnLButtonDown(UINT, CPoint) {
    CWnd* target = GetTargetWindow();
    if (!target || target->IsZoomed()) return;
    if (const WPARAM command = GetSysCommand(m_mode)) {
        // The system's loop runs until the button is released; the item or
        // this module may be gone afterwards, so nothing follows it.
        target->SendMessage(WM_SYSCOMMAND, command, 0);
        return;
    }
    CRect rect;
    target->GetWindowRect(&rect);
    m_drag.reset(new CDragState{GetMousePosition(), rect});
}

void CIIWindowResize::OnLButtonUp(UINT, CPoint) {
    LButtonRelease();
}

void CIIWindowResize::OnCaptureChanged() {
    LButtonRelease();
}

void CIIWindowResize::OnMouseMove(UINT, CPoint, CItem*) {
    CItem* item = GetItem();
    CWnd* target = GetTargetWindow();
    if (!target || target->IsZoomed()) {
        item->ReleaseCursor();
        return;
    }
    if (CIIResize::GetSideCursorName(static_cast<CRRect::SIDE>(m_mode)))
        CIIResize::ShowSideCursor(item, static_cast<CRRect::SIDE>(m_mode));
    if (!m_drag) return;
    const CPoint delta = GetMousePosition() - m_drag->pressPoint;
    CRect rect = m_drag->pressRect;
    if (m_mode & CRRect::SIDE_LEFT) rect.left += delta.x;
    if (m_mode & CRRect::SIDE_TOP) rect.top += delta.y;
    if (m_mode & CRRect::SIDE_RIGHT) rect.right += delta.x;
    if (m_mode & CRRect::SIDE_BOTTOM) rect.bottom += delta.y;
    target->MoveWindow(&rect, TRUE);
}
