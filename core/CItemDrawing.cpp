// CItem drawing: the visible part of an area (clipped by the ancestors up to
// the nearest popup or the base item), invalidation through the host window,
// and the recursive drawing of an item and its non-popup descendants.
#include "core/CItem.h"

#include "host/CItemsWnd.h"

bool CItem::GetVisiblePart(CRect& rect) const {
    // A non-popup item is clipped by itself and each ancestor up to the
    // nearest popup or the base item; a popup only by its own rectangle.
    const CItem* item = this;
    while (item->m_parent && !item->IsPopup()) {
        rect.OffsetRect(item->m_rect.TopLeft());
        CRect clipped;
        if (!clipped.IntersectRect(rect, item->m_rect)) return false;
        rect = clipped;
        item = item->m_parent;
    }
    const CRect bounds = item->GetRectBaseScale();
    rect.OffsetRect(bounds.TopLeft());
    CRect clipped;
    if (!clipped.IntersectRect(rect, bounds)) return false;
    rect = clipped;
    return true;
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

void CItem::UpdateItemRect(const CRect& rect, bool immediate) const {
    if (!IsDrawn() || !IsCreated()) return;
    bool handedOver = false;
    if (IsAlwaysTransparent()) {
        // No surface of its own: only what its non-popup children cover.
        for (INT_PTR i = m_children.GetSize() - 1; i >= 0; --i) {
            const CItem* child = m_children.GetAt(i);
            CRect part;
            if (child->IsPopup() || !part.IntersectRect(rect, child->m_rect)) continue;
            if (!GetVisiblePart(part)) continue;
            m_itemsWnd->AddValidateRect(part);
            handedOver = true;
        }
    } else {
        CRect part = rect;
        if (GetVisiblePart(part)) {
            m_itemsWnd->AddValidateRect(part);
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

void CItem::OnBaseDraw(const CRect& itemRect, const CRect& clip) {
    CRDib* dib = m_itemsWnd ? m_itemsWnd->GetDibOffscreen() : nullptr;
    // An always-transparent item has no surface: its invalidation covers
    // only its children, so anything it drew itself would stay behind as a
    // ghost when it moves or hides.
    const bool ownSurface = !IsAlwaysTransparent();
    CLifeWatch watch(this);
    if (ownSurface) OnDraw(dib, itemRect, clip);
    if (!watch.IsAlive()) return;
    const bool alive = ForEachChild(false, [&](CItem* child) {
        if (!child->IsVisible() || child->IsPopup()) return;  // popups are drawn by the window, last
        CRect childRect = child->m_rect;
        childRect.OffsetRect(itemRect.TopLeft());
        CRect childClip;
        if (childClip.IntersectRect(childRect, clip)) child->OnBaseDraw(childRect, childClip);
    });
    if (alive && ownSurface) OnDrawAfterChildDraw(dib, itemRect, clip);
}
