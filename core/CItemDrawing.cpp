// CItem drawing: the visible part of an area (clipped by the ancestors up to
// the nearest popup or the base item), invalidation through the host window,
// and the recursive drawing of an item and its non-popup descendants.
#include "core/CItem.h"

#include "host/CItemsWnd.h"

#include <algorithm>

namespace {

// `rect` shifted by `offset` and cut to `bounds`; false when nothing is left
// (what IntersectRect answers, without its calls: this runs for each
// ancestor of every invalidated item).
bool ShiftAndClip(CRect& rect, const POINT& offset, const RECT& bounds) {
    const LONG left = std::max(rect.left + offset.x, bounds.left);
    const LONG top = std::max(rect.top + offset.y, bounds.top);
    const LONG right = std::min(rect.right + offset.x, bounds.right);
    const LONG bottom = std::min(rect.bottom + offset.y, bounds.bottom);
    if (left >= right || top >= bottom) return false;
    rect.SetRect(left, top, right, bottom);
    return true;
}

}  // namespace

bool CItem::GetVisiblePart(CRect& rect) const {
    // A non-popup item is clipped by itself and each ancestor up to the
    // nearest popup or the base item; a popup only by its own rectangle.
    const CItem* item = this;
    while (item->m_parent && !item->IsPopup()) {
        if (!ShiftAndClip(rect, item->m_rect.TopLeft(), item->m_rect)) return false;
        item = item->m_parent;
    }
    const CRect bounds = item->GetRectBaseScale();
    return ShiftAndClip(rect, bounds.TopLeft(), bounds);
}

bool CItem::GetValidateRect(CRect& rect) const {
    if (!IsDrawn() || !IsCreated()) return false;
    CRect visible = GetRectMyScale();
    if (!GetVisiblePart(visible)) return false;
    rect = visible;
    return true;
}

void CItem::UpdateItem(bool immediate) {
    UpdateItemRect(GetRectMyScale(), immediate);
}

void CItem::UpdateItemRect(const CRect& requested, bool immediate) const {
    if (!IsDrawn() || !IsCreated()) return;
    // Any area the caller names is held in the item coordinate range, so
    // that moving it up the tree stays inside the int range.
    auto clamp = [](int value) { return std::clamp(value, -kMaxCoordinate, kMaxCoordinate); };
    const CRect rect(clamp(requested.left), clamp(requested.top), clamp(requested.right), clamp(requested.bottom));
    // With the whole bitmap waiting for a paint no area adds anything: a
    // tree built before its first paint walks no ancestors for each item.
    if (!immediate && m_itemsWnd->IsWholeBitmapPending()) return;
    bool handedOver = false;
    if (IsAlwaysTransparent()) {
        // No surface of its own: only what its non-popup children cover.
        for (INT_PTR i = Children().GetSize() - 1; i >= 0; --i) {
            const CItem* child = Children().GetAt(i);
            CRect part;
            if (child->IsPopup() || !part.IntersectRect(rect, child->m_rect)) continue;
            if (!GetVisiblePart(part)) continue;
            m_itemsWnd->AddValidateRect(Badge(), part);
            handedOver = true;
        }
    } else {
        CRect part = rect;
        if (GetVisiblePart(part)) {
            m_itemsWnd->AddValidateRect(Badge(), part);
            handedOver = true;
        }
    }
    // A paint under way takes the area with its next round: painting again
    // from inside it would re-enter the tree walk.
    if (handedOver && immediate && m_itemsWnd->GetSafeHwnd() && !m_itemsWnd->IsPainting())
        ::SendMessageW(m_itemsWnd->GetSafeHwnd(), WM_PAINT, 0, 0);
}

void CItem::UpdateItemAllPopupChildItem() {
    // Popup descendants lie outside the item's area.
    if (!HasFlag(FLAG_HAS_POPUP_CHILD)) return;
    CItemPtrArray popups;
    GetAllPopupChildCItem(popups);
    for (INT_PTR i = popups.GetSize() - 1; i >= 0; --i) popups.GetAt(i)->UpdateItem(false);
}

namespace {

bool Meets(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void CItem::OnBaseDraw(const CRect& itemRect, const CRect& clip) {
    CRDib* dib = m_itemsWnd ? m_itemsWnd->GetDibOffscreen() : nullptr;
    // An always-transparent item has no surface: its invalidation covers
    // only its children, so anything it drew itself would stay behind as a
    // ghost when it moves or hides.
    const bool ownSurface = !IsAlwaysTransparent();
    // Out of line: the paint walk recurses, and a trace must not grow its frames.
    if (ITEMS_TRACE_ON(PAINT)) TraceDraw(itemRect, clip, ownSurface);
    CLifeWatch watch(this, CLifeWatch::kRegistered);
    if (ownSurface) OnDraw(dib, itemRect, clip);
    if (!watch.IsAlive()) return;
    const bool alive = DrawChildren(itemRect, clip);
    if (alive && ownSurface) OnDrawAfterChildDraw(dib, itemRect, clip);
}

bool CItem::DrawChildren(const CRect& itemRect, const CRect& clip) {
    if (Children().GetSize() == 0) return true;
    const CChildHitTable& table = GetChildHitTable();
    const unsigned builds = table.m_builds;
    const size_t count = table.m_children.size();
    // The walk visits the children present as it began, like every walk
    // that calls out. They are noted in one store per thread, a block per
    // walk under way: a walk keeps its block's offset, as the walks inside
    // it grow the store.
    static thread_local std::vector<CChildRef> store;
    const size_t first = store.size();
    store.insert(store.end(), table.m_children.begin(), table.m_children.end());
    struct CBlockRelease {
        size_t first;
        ~CBlockRelease() { store.resize(first); }
    } release{first};

    CRect localClip = clip;
    localClip.OffsetRect(-itemRect.left, -itemRect.top);
    size_t begin = 0, end = count;
    ChildRangeMeeting(localClip, begin, end);
    const unsigned rectEdits = table.m_rectEdits;
    CLifeWatch watch(this, CLifeWatch::kRegistered);
    for (size_t i = begin; i < count; ++i) {
        // While the table stands as the walk found it, its rectangles are
        // the children's and its entries the children array: a child that
        // misses the clip is passed over without loading it, and a child in
        // the array is created (items enter and leave the array and the
        // registry together). Once a child's drawing changed the table, each
        // child left is checked in full.
        const bool tableStands = table.m_valid && table.m_builds == builds;
        // The children past the run found as the walk began miss the clip,
        // as long as no rectangle of the table changed since.
        if (tableStands && table.m_rectEdits == rectEdits && i >= end) break;
        if (tableStands && !Meets(table.m_rects[i], localClip)) continue;
        const CChildRef child = store[first + i];
        if (!tableStands && !IsLiveChild(child)) continue;
        if (!child.item->IsVisible() || child.item->IsPopup()) continue;  // popups are drawn by the window, last
        CRect childRect = child.item->m_rect;
        CRect childClip = childRect;
        if (!ShiftAndClip(childClip, itemRect.TopLeft(), clip)) continue;
        childRect.left += itemRect.left;
        childRect.top += itemRect.top;
        childRect.right += itemRect.left;
        childRect.bottom += itemRect.top;
        child.item->OnBaseDraw(childRect, childClip);
        if (!watch.IsAlive()) return false;
    }
    return true;
}

namespace {

using CRectEdge = LONG RECT::*;

// Both edges never decrease from one rectangle to the next.
bool InOrder(const std::vector<CRect>& rects, CRectEdge low, CRectEdge high) {
    for (size_t i = 1; i < rects.size(); ++i) {
        if (rects[i].*low < rects[i - 1].*low || rects[i].*high < rects[i - 1].*high) return false;
    }
    return true;
}

}  // namespace

void CItem::ChildRangeMeeting(const CRect& localClip, size_t& begin, size_t& end) const {
    CChildHitTable& table = *m_childHitTable;
    if (!(table.m_order & CChildHitTable::ORDER_KNOWN)) {
        table.m_order = CChildHitTable::ORDER_KNOWN |
                        (InOrder(table.m_rects, &RECT::left, &RECT::right) ? CChildHitTable::ORDER_BY_X : 0) |
                        (InOrder(table.m_rects, &RECT::top, &RECT::bottom) ? CChildHitTable::ORDER_BY_Y : 0);
    }
    // On each axis in order: from the first rectangle reaching past the
    // clip's near edge to the first one starting at or past its far edge.
    // A child meeting the clip lies in the run of either axis.
    const auto narrow = [&](CRectEdge low, CRectEdge high) {
        const auto rects = table.m_rects.begin();
        const auto first = std::partition_point(rects + static_cast<std::ptrdiff_t>(begin),
                                                rects + static_cast<std::ptrdiff_t>(end),
                                                [&](const CRect& r) { return r.*high <= localClip.*low; });
        const auto last = std::partition_point(first, rects + static_cast<std::ptrdiff_t>(end),
                                               [&](const CRect& r) { return r.*low < localClip.*high; });
        begin = static_cast<size_t>(first - rects);
        end = static_cast<size_t>(last - rects);
    };
    if (table.m_order & CChildHitTable::ORDER_BY_X) narrow(&RECT::left, &RECT::right);
    if (table.m_order & CChildHitTable::ORDER_BY_Y) narrow(&RECT::top, &RECT::bottom);
}
