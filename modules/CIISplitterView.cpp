/*
 * Splits the item's area in two at a point derived from a value and gives the target items of each
 * side the resulting rectangle. Changes to the setting, targets or value run inside an update
 * scope, and only the outermost scope arranges when it ends, so nested changes cost one layout.
 * Thumbs are modules hooked onto other items; a drag turns the mouse point into a value and takes
 * the same path. View and thumbs point at each other, so whichever is destroyed first must detach
 * from the other.
 */
#include "modules/CIISplitterView.h"

#include "core/CItem.h"
#include "host/CItemsWnd.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero, into the int range; not-a-number counts as 0.
int TruncToInt(double value) {
    if (!std::isfinite(value)) return value > 0 ? INT_MAX : value < 0 ? INT_MIN : 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int Saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The target lists hold plain pointers, so Arrange asks the window's registry about each one
// before it touches the item.
bool IsRegistered(const CItem* owner, const CItem* item) {
    const CItemsWnd* wnd = owner->GetItemsWnd();
    return wnd && wnd->IsCreatedCItem(item);
}

}  // namespace

// ---- update scope ------------------------------------------------------------------

CIISplitterView::CUpdateSuspend::CUpdateSuspend(CIISplitterView* view, bool immediate)
    : m_view(view), m_immediate(immediate) {
    // Only the first scope registers itself; one opened inside it finds the place taken and does
    // nothing at its end, its own immediate flag included.
    if (!m_view->m_pendingUpdate) m_view->m_pendingUpdate = this;
}

CIISplitterView::CUpdateSuspend::~CUpdateSuspend() {
    if (m_view->m_pendingUpdate != this) return;
    // Cleared before arranging, so that a handler which changes the view during the layout opens a
    // scope of its own and gets its own layout.
    m_view->m_pendingUpdate = nullptr;
    m_view->Arrange(m_immediate);
}

// ---- thumbs ------------------------------------------------------------------------

CIISplitterView::CIIThumb::CIIThumb(CItem* item) : CItemHookModule(item) {
    item->SetLButtonDownMouseCapture(true);
}

CIISplitterView::CIIThumb::~CIIThumb() {
    // Takes back the sizing cursor that RefreshThumbCursor put on the item.
    GetItem()->ReleaseCursor();
    if (m_view) m_view->ForgetThumb(this);
}

void CIISplitterView::CIIThumb::OnLButtonDown(UINT, CPoint point) {
    if (!m_view) return;
    CRect first, second;
    m_view->CalcTargetRect(m_view->m_value, first, second);
    // Keeps the second client's corner along with the press, so the split does not jump to the
    // mouse when the thumb is grabbed away from that corner.
    m_view->m_thumbDrag = std::make_unique<CThumbDrag>(
        CThumbDrag{this, GetItem()->GetRectBaseScale().TopLeft() + point, second.TopLeft()});
}

void CIISplitterView::CIIThumb::OnMouseMove(UINT, CPoint point, CItem*) {
    CIISplitterView* view = m_view;
    if (!view || !view->m_thumbDrag || view->m_thumbDrag->thumb != this) return;
    const CThumbDrag& drag = *view->m_thumbDrag;
    // The second client's corner follows the mouse; the value stored is the
    // one of the corner after clamping, so it always meets both ranges.
    const CPoint corner = drag.corner + (GetItem()->GetRectBaseScale().TopLeft() + point - drag.press);
    // Encloses the scope that SetValue opens, so the drag ends in one immediate layout instead of
    // a deferred one.
    CUpdateSuspend scope(view, true);
    CRect first, second;
    view->CalcTargetRect(view->CalcValueByPoint(corner), first, second);
    // If the first client must be at least 50 and the mouse asks for 20 in mode 1, the corner
    // comes back at 50 and 50 is stored.
    view->SetValue(view->CalcValueByPoint(second.TopLeft()));
}

void CIISplitterView::CIIThumb::OnLButtonUp(UINT, CPoint) {
    if (m_view) m_view->m_thumbDrag.reset();
}

void CIISplitterView::CIIThumb::OnCaptureChanged() {
    if (m_view) m_view->m_thumbDrag.reset();
}

void CIISplitterView::ForgetThumb(CIIThumb* thumb) {
    for (INT_PTR i = m_thumbs.GetSize(); i-- > 0;) {
        if (m_thumbs[i] != thumb) continue;
        m_thumbs.RemoveAt(i);
        break;
    }
    // The drag state names its thumb by pointer, so it must not outlive the thumb.
    if (m_thumbDrag && m_thumbDrag->thumb == thumb) m_thumbDrag.reset();
}

// ---- view --------------------------------------------------------------------------

CIISplitterView::~CIISplitterView() {
    *m_alive = false;
    while (m_thumbs.GetSize() > 0) {
        CIIThumb* thumb = m_thumbs[m_thumbs.GetSize() - 1];
        // Detached first, so that the thumb's destructor does not call back into a view being
        // destroyed; the list entry is therefore removed by hand here.
        thumb->SetView(nullptr);
        m_thumbs.RemoveAt(m_thumbs.GetSize() - 1);
        thumb->GetItem()->DeleteHookModule(CIIThumb::GetModuleName());
    }
}

bool CIISplitterView::IsSelfOrAncestor(const CItem* item) const {
    return item->IsChildCItem(GetItem(), true);
}

void CIISplitterView::SetSetting(const CSetting& setting) {
    CUpdateSuspend scope(this, false);
    m_setting = setting;
    RefreshThumbCursor();
}

void CIISplitterView::SetTargetItem(enumCLIENT client, const CItemPtrArray& items) {
    CUpdateSuspend scope(this, false);
    // The comparison gives the index: CLIENT_SECOND selects the second list, any other value the
    // first.
    CItemPtrArray& targets = m_targets[client == CLIENT_SECOND];
    targets.RemoveAll();
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        CItem* item = items[i];
        // An item that contains the view's own item is refused, since laying it out could change
        // the view's rectangle and call for yet another layout.
        if (item && !IsSelfOrAncestor(item)) targets.Add(item);
    }
}

void CIISplitterView::SetThumbItem(const CItemPtrArray& items) {
    while (m_thumbs.GetSize() > 0) {
        CIIThumb* thumb = m_thumbs[m_thumbs.GetSize() - 1];
        thumb->GetItem()->DeleteHookModule(CIIThumb::GetModuleName());  // leaves the list as it goes
    }
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        CItem* item = items[i];
        if (!item || !IsRegistered(GetItem(), item) || IsSelfOrAncestor(item)) continue;
        CIIThumb* thumb = CIIThumb::CreateModule(item);
        // The module handed back may already serve another view; that view must drop it first, or
        // both would list the same thumb.
        if (thumb->GetView() && thumb->GetView() != this) thumb->GetView()->ForgetThumb(thumb);
        thumb->SetView(this);
        m_thumbs.Add(thumb);
    }
    RefreshThumbCursor();
}

void CIISplitterView::RefreshThumbCursor() {
    const HCURSOR cursor = ::LoadCursorW(nullptr, m_setting.nDirection != 0 ? IDC_SIZEWE : IDC_SIZENS);
    for (INT_PTR i = 0; i < m_thumbs.GetSize(); ++i) m_thumbs[i]->GetItem()->SetCursor(cursor);
}

void CIISplitterView::SetValue(double value) {
    if (value == m_value) return;
    CUpdateSuspend scope(this, false);
    m_value = value;
}

// A scope opened and closed at once: arranges unless an outer scope is open.
void CIISplitterView::UpdateArrange() {
    if (!m_pendingUpdate) Arrange(false);
}

void CIISplitterView::OnChangedRect() {
    UpdateArrange();
}

void CIISplitterView::CalcTargetRect(double value, CRect& first, CRect& second) const {
    const CSize size = GetItem()->GetSize();
    const bool across = m_setting.nDirection == 1;
    // lo and hi bound the span being divided. The right and bottom adjustments are added to the
    // size, so negative ones shrink it.
    const long long lo = across ? m_setting.rcAdjust.left : m_setting.rcAdjust.top;
    const long long hi = across ? static_cast<long long>(size.cx) + m_setting.rcAdjust.right
                                : static_cast<long long>(size.cy) + m_setting.rcAdjust.bottom;
    long long split = lo;
    // With lo 10 and hi 390, mode 0 takes a percentage (25 gives 105), mode 1 a distance from the
    // start (100 gives 110) and mode 2 a distance from the end (100 gives 290).
    if (m_setting.nValueMode == 0) split = lo + TruncToInt(static_cast<double>(hi - lo) * value / 100.0);
    if (m_setting.nValueMode == 1) split = lo + TruncToInt(value);
    if (m_setting.nValueMode == 2) split = hi - TruncToInt(value);
    // The second client keeps its limit when the two conflict; the first is
    // limited again from there.
    const long long p1 = lo + m_setting.rangeFirst.MoveIntoRange(Saturate(split - lo));
    const long long p2 = hi - m_setting.rangeSecond.MoveIntoRange(Saturate(hi - p1));
    // The clients need not meet. With lo 0, hi 100, a first limit of 30 and a second of 50, a
    // split at 80 gives p1 = 30 and p2 = 50: the first ends at 30, the second starts at 50.
    const int a = Saturate(lo + m_setting.rangeFirst.MoveIntoRange(Saturate(p2 - lo)));
    const int b = Saturate(p2);
    if (across) {
        first.SetRect(0, 0, a, size.cy);
        second.SetRect(b, 0, size.cx, size.cy);
    } else {
        first.SetRect(0, 0, size.cx, a);
        second.SetRect(0, b, size.cx, size.cy);
    }
    // The results are in base coordinates because targets may have different parents, and the
    // thumbs track the mouse there too.
    const CPoint origin = GetItem()->GetPositionBaseScale();
    first.OffsetRect(origin);
    second.OffsetRect(origin);
}

// The inverse of the split in CalcTargetRect, without the limits: for a span from 10 to 390 in
// mode 0, a point at 105 gives 95 * 100 / 380 = 25.
double CIISplitterView::CalcValueByPoint(const CPoint& point) const {
    const CRect base = GetItem()->GetRectBaseScale();
    const CRect& adjust = m_setting.rcAdjust;
    const bool across = m_setting.nDirection == 1;
    const double start = across ? base.left + adjust.left : base.top + adjust.top;
    const double end = across ? base.right + adjust.right : base.bottom + adjust.bottom;
    const double extent = end - start;
    const double offset = (across ? point.x : point.y) - start;
    switch (m_setting.nValueMode) {
        case 0:
            // An empty span has no percentage; 0 stands in for the division by zero.
            return extent == 0 ? 0.0 : offset * 100.0 / extent;
        case 1:
            return offset;
        case 2:
            return extent - offset;
    }
    return 0.0;
}

void CIISplitterView::Arrange(bool immediate) {
    CItem* item = GetItem();
    if (!item->IsCreated()) return;  // no window whose registry could vouch for the targets
    CRect rects[2];
    CalcTargetRect(m_value, rects[CLIENT_FIRST], rects[CLIENT_SECOND]);
    const std::shared_ptr<bool> alive = m_alive;
    for (const int client : {CLIENT_SECOND, CLIENT_FIRST}) {
        // A copy: a target's handler may change the lists.
        CItemPtrArray targets;
        targets.Copy(m_targets[client]);
        for (INT_PTR i = targets.GetSize(); i-- > 0;) {
            CItem* target = targets[i];
            // Asked anew for each target, since the handlers of the one set before may have
            // deleted this one.
            if (!IsRegistered(item, target)) continue;
            CRect rect = rects[client];
            // SetRect takes parent coordinates: a left edge at 150 under a parent at 100 becomes
            // 50.
            if (const CItem* parent = target->GetParentItem()) rect.OffsetRect(-parent->GetPositionBaseScale());
            target->SetRect(rect);
            if (!*alive) return;
        }
    }
    item->UpdateItemRect(CRect(CPoint(0, 0), item->GetSize()), immediate);
}
