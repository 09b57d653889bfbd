/*
 * Turns mouse presses and moves on an item into a new rectangle for it. A press classifies the
 * point as a border, a corner, the title band or nothing, and records the sides, the item's
 * rectangle and the press point. Each move of a drag recomputes the rectangle from that recorded
 * start, applies the size limits, then the reach limit, and hands it to the item. Without a drag,
 * a move only chooses the cursor. Releasing the button or losing the capture drops the recorded
 * state.
 */
#include "modules/CIIResize.h"

#include <climits>

namespace {

// One dimension of the size limits: only when exactly one of the two edges
// moves does that edge give way; otherwise the dimension is left alone.
void ClampExtent(LONG& low, LONG& high, bool lowMoves, bool highMoves, LONG minimum, LONG maximum) {
    if (lowMoves == highMoves) return;
    auto clampTo = [&](LONG extent) {
        if (highMoves) high = low + extent;
        else low = high - extent;
    };
    // With low 100, high 130 and a minimum of 50, a moving high edge goes to 150 and a moving low
    // edge to 80. The maximum comes last, so it wins if the two limits conflict.
    if (high - low < minimum) clampTo(minimum);
    if (high - low > maximum) clampTo(maximum);
}

}  // namespace

// The bands start as thick as the system's sizing frame, until SetSideResizeArea replaces them.
CIIResize::CIIResize(CItem* item)
    : CItemHookModule(item),
      m_sideResizeArea(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME),
                       ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME)) {
    item->SetLButtonDownMouseCapture(true);
}

CIIResize::~CIIResize() {
    *m_alive = false;
}

void CIIResize::SetSideResizeArea(int left, int top, int right, int bottom) {
    m_sideResizeArea = CRect(left, top, right, bottom);
}

void CIIResize::GetSideResizeArea(int* left, int* top, int* right, int* bottom) const {
    if (left) *left = m_sideResizeArea.left;
    if (top) *top = m_sideResizeArea.top;
    if (right) *right = m_sideResizeArea.right;
    if (bottom) *bottom = m_sideResizeArea.bottom;
}

CRRect::SIDE CIIResize::MousePosition2SIDE(const CPoint& point) const {
    const CRect area(CPoint(0, 0), GetItem()->GetSize());
    if (!area.PtInRect(point)) return CRRect::SIDE_NONE;
    // The borders are tested before the title band, so a point in a border band resizes and does
    // not move.
    const CRRect::SIDE sides = CRRect::SideAreaCheck(area, m_sideResizeArea, point);
    if (sides != CRRect::SIDE_NONE) return sides;
    // With bands of 4, a title height of 20 and an item 200 wide, the item moves from x 4 to 195
    // and y 4 to 23; the right and bottom edges are exclusive.
    const CRect titleBand(m_sideResizeArea.left, m_sideResizeArea.top, area.right - m_sideResizeArea.right,
                          m_sideResizeArea.top + m_titleBarCY);
    return titleBand.PtInRect(point) ? CRRect::SIDE_MOVE : CRRect::SIDE_NONE;
}

LPCWSTR CIIResize::GetSideCursorName(CRRect::SIDE sides) {
    switch (sides) {
        case CRRect::SIDE_LEFT | CRRect::SIDE_TOP:
        case CRRect::SIDE_RIGHT | CRRect::SIDE_BOTTOM:
            return IDC_SIZENWSE;
        case CRRect::SIDE_TOP | CRRect::SIDE_RIGHT:
        case CRRect::SIDE_LEFT | CRRect::SIDE_BOTTOM:
            return IDC_SIZENESW;
        case CRRect::SIDE_LEFT:
        case CRRect::SIDE_RIGHT:
            return IDC_SIZEWE;
        case CRRect::SIDE_TOP:
        case CRRect::SIDE_BOTTOM:
            return IDC_SIZENS;
        default:
            return nullptr;
    }
}

void CIIResize::ShowSideCursor(CItem* item, CRRect::SIDE sides) {
    const LPCWSTR name = GetSideCursorName(sides);
    if (!name) {
        item->ReleaseCursor();
        return;
    }
    // Win32 uses one handle type for icons and cursors, hence the cast. A predefined system cursor
    // is shared and must not be destroyed.
    item->SetCursor(reinterpret_cast<HICON>(::LoadCursorW(nullptr, name)));
}

void CIIResize::ChangeMouseCursor(CRRect::SIDE sides) {
    ShowSideCursor(GetItem(), sides);
}

void CIIResize::LButtonRelease() {
    m_drag.reset();
}

void CIIResize::OnLButtonDown(UINT, CPoint point) {
    CItem* item = GetItem();
    // The reach limit dereferences the parent on every drag, so no drag may begin on an item
    // without one.
    if (!item->GetParentItem()) return;
    m_drag.reset();
    const CRRect::SIDE sides = MousePosition2SIDE(point);
    if (sides == CRRect::SIDE_NONE) return;
    // The press is kept in parent coordinates: a point in item coordinates would shift whenever
    // the drag moves the item's left or top edge.
    m_drag.reset(new CDragState{sides, item->GetRect(), item->GetRect().TopLeft() + point});
}

void CIIResize::OnLButtonUp(UINT, CPoint) {
    LButtonRelease();
}

void CIIResize::OnCaptureChanged() {
    LButtonRelease();
}

void CIIResize::OnMouseMove(UINT, CPoint point, CItem*) {
    CItem* item = GetItem();
    if (!m_drag) {
        ChangeMouseCursor(MousePosition2SIDE(point));
        return;
    }
    // Copied because a handler run by SetRect may end the drag, and m_drag would then be empty
    // when the cursor is set.
    const CRRect::SIDE sides = m_drag->sides;
    const std::shared_ptr<bool> alive = m_alive;
    // The delta is the whole way from the press, not from the last move, so clamped moves leave no
    // error behind: the edge meets the mouse again once it returns within the limits.
    item->SetRect(CalcDragRect(item->GetRect().TopLeft() + point - m_drag->pressPoint));
    // The item's handlers may have deleted the module with its item.
    if (*alive) ChangeMouseCursor(sides);
}

CRect CIIResize::CalcDragRect(const CPoint& delta) const {
    const CRRect::SIDE sides = m_drag->sides;
    const bool left = (sides & CRRect::SIDE_LEFT) != 0, right = (sides & CRRect::SIDE_RIGHT) != 0;
    const bool top = (sides & CRRect::SIDE_TOP) != 0, bottom = (sides & CRRect::SIDE_BOTTOM) != 0;
    const CRect& press = m_drag->pressRect;
    CRect rect = press;
    if (left) rect.left += delta.x;
    if (right) rect.right += delta.x;
    if (top) rect.top += delta.y;
    if (bottom) rect.bottom += delta.y;

    CSize minimum, maximum;
    GetItem()->GetMinMaxSize(minimum, maximum);
    ClampExtent(rect.top, rect.bottom, top, bottom, minimum.cy, maximum.cy);
    ClampExtent(rect.left, rect.right, left, right, minimum.cx, maximum.cx);

    KeepTitleBandReachable(rect);
    // The reach limit shifts the whole rectangle, but only dragged edges may change. When just the
    // left edge is dragged, the other three return to their values at the press; a move keeps the
    // shift on all four.
    if (!left) rect.left = press.left;
    if (!right) rect.right = press.right;
    if (!top) rect.top = press.top;
    if (!bottom) rect.bottom = press.bottom;
    return rect;
}

void CIIResize::KeepTitleBandReachable(CRect& rect) const {
    const CItem* item = GetItem();
    const CItem* parent = item->GetParentItem();
    const CPoint toBase = parent->GetPositionBaseScale();
    CRect base = rect;
    base.OffsetRect(toBase);
    const int bandHeight = m_titleBarCY > 0 ? m_titleBarCY : ::GetSystemMetrics(SM_CYCAPTION);
    const CRect strip(base.left, base.top, base.right, base.top + bandHeight);
    CRect fence = parent->GetRectBaseScale();
    // A popup is held within the base item's area instead of its parent's.
    if (item->IsPopup()) {
        const CItem* baseItem = item->GetBaseItem();
        fence = CRect(CPoint(0, 0), baseItem ? baseItem->GetSize() : CSize(0, 0));
    }
    fence.DeflateRect(m_margin);
    CPoint shift(0, 0);
    // Touching the fence is enough: with its right side at 796 and the strip starting at 850, the
    // shift is -54. Base and parent coordinates differ only by an offset, so the shift applies to
    // rect unchanged.
    if (strip.left >= fence.right) shift.x = fence.right - strip.left;
    else if (strip.right <= fence.left) shift.x = fence.left - strip.right;
    if (strip.top >= fence.bottom) shift.y = fence.bottom - strip.top;
    else if (strip.bottom <= fence.top) shift.y = fence.top - strip.bottom;
    rect.OffsetRect(shift);
}
