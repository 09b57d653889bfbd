// CItem geometry: the rectangle in the parent's coordinates, its limits and
// notifications, and the item's rectangle in the own, base, window and screen
// coordinate spaces.
#include "core/CItem.h"

#include "core/CItemsLocalModules.h"
#include "core/CItemsPendingChange.h"
#include "host/CItemsWnd.h"

#include <algorithm>

using CIISizeLimit = CItemsLocalModules::CIISizeLimit;

namespace {

int ClampCoordinate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -CItem::kMaxCoordinate, CItem::kMaxCoordinate));
}

CRect ClampRect(const CRect& rect) {
    return CRect(ClampCoordinate(rect.left), ClampCoordinate(rect.top), ClampCoordinate(rect.right),
                 ClampCoordinate(rect.bottom));
}

// The sum of the positions of the item and its ancestors below the base item.
template <class PositionOf>
CPoint SumPositions(const CItem* item, PositionOf&& positionOf) {
    long long x = 0, y = 0;
    for (; item->GetParentItem(); item = item->GetParentItem()) {
        const CPoint position = positionOf(item);
        x += position.x;
        y += position.y;
    }
    return CPoint(static_cast<int>(std::clamp<long long>(x, -CItem::kMaxOffset, CItem::kMaxOffset)),
                  static_cast<int>(std::clamp<long long>(y, -CItem::kMaxOffset, CItem::kMaxOffset)));
}

// The area grown to cover the rectangle, as UnionRect does (empty ones
// add nothing), without a call for each.
void AddToArea(CRect& area, const CRect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    if (area.right <= area.left || area.bottom <= area.top) {
        area = rect;
        return;
    }
    area.left = std::min(area.left, rect.left);
    area.top = std::min(area.top, rect.top);
    area.right = std::max(area.right, rect.right);
    area.bottom = std::max(area.bottom, rect.bottom);
}

// Exact equality: two empty rectangles at different places differ.
bool SameRect(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

CRect CItem::PrepareRect(const CRect& requested, CSize& minimum) {
    CRect rect = ClampRect(requested);
    CSize maximum;
    GetMinMaxSize(minimum, maximum);
    // The maximum is applied last, so it wins when the limits contradict.
    if (rect.Width() < minimum.cx)
        rect.right = ClampCoordinate(static_cast<long long>(rect.left) + minimum.cx);
    if (rect.Height() < minimum.cy)
        rect.bottom = ClampCoordinate(static_cast<long long>(rect.top) + minimum.cy);
    if (rect.Width() > maximum.cx)
        rect.right = ClampCoordinate(static_cast<long long>(rect.left) + maximum.cx);
    if (rect.Height() > maximum.cy)
        rect.bottom = ClampCoordinate(static_cast<long long>(rect.top) + maximum.cy);

    TellPendingChanges([](CItemsPendingChange* change) {
        change->OnSetRectFromOutside();
        return false;
    });
    return rect;
}

void CItem::AssignChildRect(const CRect& rect) {
    if (!IsAlwaysTransparent()) {
        // One invalidation covering the old and the new place.
        CRect both;
        both.UnionRect(m_rect, rect);
        AssignRect(both);
        UpdateItem(false);
        AssignRect(rect);
    } else {
        UpdateItem(false);
        AssignRect(rect);
        UpdateItem(false);
    }
    m_parent->NoteChildRectChanged(this);
}

void CItem::AssignChildRectInArea(const CRect& rect, CRect& area) {
    if (IsDrawn()) {
        AddToArea(area, m_rect);
        AddToArea(area, rect);
    }
    AssignRect(rect);
    m_parent->NoteChildRectChanged(this);
}

void CItem::SetRect(const CRect& requested) {
    ITEMS_CHECK_UI_THREAD();
    SetRectInBatch(requested, nullptr);
}

void CItem::SetRectInBatch(const CRect& requested, CRect* batchArea) {
    CSize minimum;
    CRect rect = PrepareRect(requested, minimum);

    if (m_parent) {
        if (SameRect(rect, m_rect)) return;
    } else if (m_itemsWnd) {
        m_itemsWnd->ProcSetRectBaseItem(Badge(), rect.Size(), minimum, rect);
        if (SameRect(rect, m_rect)) return;
    } else if (SameRect(rect, m_rect)) {
        return;  // an item that is not created reaches no window
    }
    // Measured against the rectangle the item gets, after the window placed
    // a base item.
    const bool positionChanged = rect.TopLeft() != m_rect.TopLeft();
    const bool sizeChanged = rect.Size() != m_rect.Size();

    if (m_parent) {
        if (positionChanged) UpdateItemAllPopupChildItem();
        const bool inBatch = batchArea && !IsPopup();
        if (inBatch) {
            AssignChildRectInArea(rect, *batchArea);
        } else {
            AssignChildRect(rect);
        }
        if (positionChanged) UpdateItemAllPopupChildItem();
        if (!inBatch) RequestMouseRecheck();
    } else if (m_itemsWnd) {
        m_itemsWnd->CreateOffscreen(Badge(), rect.Size());
        AssignRect(rect);
        UpdateItem(false);
        if (m_itemsWnd->GetSafeHwnd()) ::InvalidateRect(m_itemsWnd->GetSafeHwnd(), nullptr, FALSE);
    } else {
        AssignRect(rect);
    }

    // A created item is in its window's registry (it enters it as it is
    // created and leaves it as it is destroyed): the watch needs no lookup
    // unless an item leaves the registry meanwhile. Animations set the
    // rectangles of a thousand items a tick.
    CLifeWatch watch(this);
    if (positionChanged) {
        OnChangedPosition(sizeChanged);
        if (!watch.IsAlive()) return;
    }
    if (sizeChanged) {
        OnChangedSize(positionChanged);
        if (!watch.IsAlive()) return;
    }
    OnChangedRect();
}

void CItem::SetChildRectsUnheard(const std::vector<CChildRect>& changes) {
    ITEMS_CHECK_UI_THREAD();
    // Below an item with a surface of its own one invalidation of the area
    // the children left and entered does; below one without (it covers
    // only where its children are now), each child invalidates as it moves.
    const bool oneArea = !IsAlwaysTransparent();
    CRect area;
    bool moved = false;
    for (const CChildRect& change : changes) {
        CItem* child = change.child;
        if (!child || child->m_parent != this) continue;
        CSize minimum;
        const CRect rect = child->PrepareRect(change.rect, minimum);
        if (SameRect(rect, child->m_rect)) continue;
        const bool positionChanged = rect.TopLeft() != child->m_rect.TopLeft();
        if (positionChanged) child->UpdateItemAllPopupChildItem();
        if (oneArea) {
            child->AssignChildRectInArea(rect, area);
        } else {
            child->AssignChildRect(rect);
        }
        if (positionChanged) child->UpdateItemAllPopupChildItem();
        moved = true;
    }
    if (!moved) return;
    if (area.right > area.left) UpdateItemRect(area, false);
    RequestMouseRecheck();
}

CItem::CChildRectBatch::CChildRectBatch(CItem* parent)
    : m_parent(parent), m_parentWatch(parent ? std::make_unique<CLifeWatch>(parent) : nullptr), m_area(0, 0, 0, 0) {}

CItem::CChildRectBatch::~CChildRectBatch() {
    if (!m_joined || !m_parentWatch->IsAlive()) return;
    if (!m_area.IsRectEmpty()) m_parent->UpdateItemRect(m_area, false);
    m_parent->RequestMouseRecheck();
}

void CItem::CChildRectBatch::SetRect(CItem* child, const CRect& rect) {
    ITEMS_CHECK_UI_THREAD_OF(child);
    // A parent without a surface of its own invalidates only where its
    // children are now: below it each child invalidates its old place itself.
    const bool joins = m_parentWatch && m_parentWatch->IsAlive() && child->m_parent == m_parent &&
                       !m_parent->IsAlwaysTransparent();
    m_joined = m_joined || joins;
    child->SetRectInBatch(rect, joins ? &m_area : nullptr);
}

void CItem::SetSize(const CSize& size) {
    SetRect(CRect(m_rect.TopLeft(), size));
}

void CItem::SetPosition(const CPoint& point) {
    SetRect(CRect(point, m_rect.Size()));
}

CPoint CItem::GetPositionBaseScale() const {
    // The base item sits at (0, 0) in base coordinates, whatever its rectangle says.
    return SumPositions(this, [](const CItem* item) { return item->GetRect().TopLeft(); });
}

CRect CItem::GetRectBaseScale() const {
    if (!m_parent) return GetRectMyScale();
    CRect rect = m_rect;
    rect.OffsetRect(m_parent->GetPositionBaseScale());
    return rect;
}

CRect CItem::GetRectWindowScale() const {
    CRect rect = GetRectBaseScale();
    if (m_itemsWnd) rect.OffsetRect(m_itemsWnd->GetBasePosition());
    return rect;
}

CRect CItem::GetRectScreenScale() const {
    CRect rect = GetRectWindowScale();
    if (!m_itemsWnd || !m_itemsWnd->GetSafeHwnd()) return rect;
    CPoint topLeft = rect.TopLeft();
    ::ClientToScreen(m_itemsWnd->GetSafeHwnd(), &topLeft);
    return CRect(topLeft, rect.Size());
}

CRect CItem::GetRectResult() const {
    // A move script (hook module) has the first say, then a move animation
    // (attach module); without them the item stays where it is.
    CRect result = m_rect;
    TellPendingChanges([&](const CItemsPendingChange* change) { return change->GetRectResult(result); });
    return result;
}

CPoint CItem::GetPositionResultBaseScale() const {
    return SumPositions(this, [](const CItem* item) { return item->GetRectResult().TopLeft(); });
}

CRect CItem::GetRectResultBaseScale() const {
    return CRect(GetPositionResultBaseScale(), GetRectResult().Size());
}

void CItem::SetMaximumSize(const CSize& size) {
    CIISizeLimit* limit = TakeAttachModule<CIISizeLimit>();
    if (limit->m_maximumSize == size) return;
    limit->m_maximumSize = size;
    SetRect(m_rect);
}

void CItem::SetMinimumSize(const CSize& size) {
    CIISizeLimit* limit = TakeAttachModule<CIISizeLimit>();
    if (limit->m_minimumSize == size) return;
    limit->m_minimumSize = size;
    SetRect(m_rect);
}

void CItem::GetMinMaxSize(CSize& minimum, CSize& maximum) const {
    if (const CIISizeLimit* limit = FindAttachModule<CIISizeLimit>()) {
        minimum = limit->m_minimumSize;
        maximum = limit->m_maximumSize;
        return;
    }
    minimum = CSize(0, 0);
    maximum = CSize(INT_MAX, INT_MAX);
}

void CItem::SetNotifyOnChangeParentRect(bool notify) {
    SetFlag(FLAG_NOTIFY_PARENT_RECT, notify);
    if (m_parent && m_parent->m_side) m_parent->m_side->m_childWantsParentRect = kChildWantsParentRectUnknown;
}

bool CItem::HasChildNotifiedOfParentRect() const {
    if (!m_side) return false;
    signed char& wants = m_side->m_childWantsParentRect;
    if (wants == kChildWantsParentRectUnknown) {
        wants = 0;
        for (INT_PTR i = 0; i < GetChildItems().GetSize(); ++i) {
            if (GetChildItems().GetAt(i)->IsNotifyOnChangeParentRect()) {
                wants = 1;
                break;
            }
        }
    }
    return wants == 1;
}

CItem* CItem::MousePoint2pChildCItem(CPoint point, CPoint* childPoint) {
    for (INT_PTR i = GetChildItems().GetSize() - 1; i >= 0; --i) {
        CItem* child = GetChildItems().GetAt(i);
        const CPoint relative = point - child->m_rect.TopLeft();
        if (!child->IsDrawn() || !child->IsAcceptMouseEvent()) continue;
        if (!child->GetRectMyScale().PtInRect(relative)) continue;
        if (childPoint) *childPoint = relative;
        return child;
    }
    return nullptr;
}

bool CItem::IsMouseIn() const {
    return m_itemsWnd && m_itemsWnd->GetOnMouseItem() == this;
}

bool CItem::IsMouseInRect() const {
    if (!m_itemsWnd) return false;
    return GetRectBaseScale().PtInRect(m_itemsWnd->GetMouseState().m_point) != FALSE;
}

CItem* CItem::GetMouseFocusItem() const {
    return m_itemsWnd ? m_itemsWnd->GetMouseFocusItem() : nullptr;
}
