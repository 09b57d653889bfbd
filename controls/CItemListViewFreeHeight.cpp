#include "controls/CItemListViewFreeHeight.h"

#include <algorithm>

CItemListViewFreeHeight::CIIElement::CIIElement(CItem* item)
    : CItemHookModule(item), m_height(ClampHeight(item->GetRect().Height())) {}

CItemListViewFreeHeight::~CItemListViewFreeHeight() {
    // The base's destructor can no longer reach this class's overrides.
    Destroy();
}

int CItemListViewFreeHeight::ClampHeight(long long height) {
    return static_cast<int>(std::clamp<long long>(height, 0, CItem::kMaxCoordinate));
}

int CItemListViewFreeHeight::ClampCoordinate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -CItem::kMaxCoordinate, CItem::kMaxCoordinate));
}

CItemListViewFreeHeight::CIIElement* CItemListViewFreeHeight::GetIIElement(int index) const {
    return CIIElement::GetModule(GetElement(index));
}

CItemListViewFreeHeight::CIIElement* CItemListViewFreeHeight::TakeIIElement(int index) {
    CItem* element = GetElement(index);
    if (!element) return nullptr;
    CIIElement* module = CIIElement::GetModule(element);
    return module ? module : new CIIElement(element);
}

long long CItemListViewFreeHeight::GetTopOf(int index) const {
    const CIIElement* previous = index > 0 ? GetIIElement(index - 1) : nullptr;
    return previous ? previous->m_top + previous->m_height : 0;
}

void CItemListViewFreeHeight::UpdateElementPosition(int index) {
    if (index < 0) index = 0;
    long long y = GetTopOf(index);
    const int count = GetElementCount();
    for (int i = index; i < count; ++i) {
        CIIElement* module = TakeIIElement(i);
        if (!module) continue;
        module->m_top = y;
        y += module->m_height;
    }
}

void CItemListViewFreeHeight::SetElementHeight(int index, int height) {
    CIIElement* module = GetIIElement(index);
    const int clamped = ClampHeight(height);
    if (!module || module->m_height == clamped) return;
    module->m_height = clamped;
    UpdateElementPosition(index);
    RefreshItems(true, CRRange<int>(index, 2147483647), false);
}

void CItemListViewFreeHeight::SetElementHeights(int first, const CArray<int, int>& heights) {
    // From the first row whose height changes the tops are summed in the
    // same walk: a million rows are visited once, not once per step.
    const int count = GetElementCount();
    int changedFrom = -1;
    long long y = 0;
    for (INT_PTR i = 0; i < heights.GetSize(); ++i) {
        const long long index = static_cast<long long>(first) + i;
        if (index < 0) continue;
        if (index >= count) break;
        const int row = static_cast<int>(index);
        const int clamped = ClampHeight(heights.GetAt(i));
        CIIElement* module = GetIIElement(row);
        if (changedFrom < 0) {
            if (!module || module->m_height == clamped) continue;
            changedFrom = row;
            y = GetTopOf(row);
        }
        // A row without its module yet keeps the height of its item.
        if (module)
            module->m_height = clamped;
        else if (!(module = TakeIIElement(row)))
            continue;
        module->m_top = y;
        y += module->m_height;
    }
    if (changedFrom < 0) return;
    const long long end = std::min<long long>(static_cast<long long>(first) + heights.GetSize(), count);
    if (end < count) UpdateElementPosition(static_cast<int>(end));
    RefreshItems(true, CRRange<int>(changedFrom, 2147483647), false);
}

bool CItemListViewFreeHeight::GetElementTopAndHeight(int index, int& top, int& height) const {
    const CIIElement* module = GetIIElement(index);
    if (!module) return false;
    top = ClampCoordinate(module->m_top);
    height = module->m_height;
    return true;
}

int CItemListViewFreeHeight::GetNearElement(const CPoint& pt) const {
    const CItem* map = GetMap();
    if (!map) return -1;
    return GetElementAtMapY(static_cast<long long>(GetPositionBaseScale().y) + pt.y - map->GetPositionBaseScale().y);
}

int CItemListViewFreeHeight::GetElementAtMapY(long long y) const {
    int lo = 0, hi = GetElementCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const CIIElement* module = GetIIElement(mid);
        if (!module) return -1;
        if (y < module->m_top)
            hi = mid;
        else if (y < module->m_top + module->m_height)
            return mid;
        else
            lo = mid + 1;
    }
    return -1;
}

void CItemListViewFreeHeight::OnCreateEnd() {
    SetFocusRight(true);
    SetDropTarget(true);
    SetReceiveChildDragDropEvent(true);
    CItemListViewBase::OnCreateEnd();
}

void CItemListViewFreeHeight::OnListViewElementsCreated(const CItemPtrArray& elements) {
    const std::shared_ptr<const bool> alive = WatchLife();
    CItemListViewBase::OnListViewElementsCreated(elements);
    if (!*alive || elements.GetSize() == 0) return;
    const int first = GetElementIndex(elements.GetAt(0));
    if (first >= 0) UpdateElementPosition(first);
}

void CItemListViewFreeHeight::OnGroupManagerReleaseElement(int first, int count) {
    UpdateElementPosition(first);
    CItemListViewBase::OnGroupManagerReleaseElement(first, count);
}

void CItemListViewFreeHeight::OnGroupManagerElementOrderChanged(int insertPos, const CUIntArray& moved,
                                                                const CRRange<int>& range,
                                                                const CUIntArray& order) {
    // The moved rows take their places from the first of them on, or they
    // would keep their old tops (overlapping, and out of order for the search).
    if (!range.IsEmpty()) UpdateElementPosition(range.GetLowerBound());
    CItemListViewBase::OnGroupManagerElementOrderChanged(insertPos, moved, range, order);
}

long long CItemListViewFreeHeight::GetBottom() const {
    const CIIElement* last = GetIIElement(GetElementCount() - 1);
    return last ? last->m_top + last->m_height : 0;
}

CSize CItemListViewFreeHeight::CalcNeedMapSize() {
    const int height = ClampCoordinate(GetBottom());
    const CItemScrollView* view = GetScrollView();
    if (!view) return CSize(0, height);
    CRect vbar, hbar, client;
    CItemScrollView::CalcPartsRect(view->GetSize(), CSize(2147483647, height), view->GetLayout(), vbar, hbar,
                                   client);
    return CSize(client.Width(), height);
}

void CItemListViewFreeHeight::CalcElementArrange(CArray<CRect, CRect>& rects, int first) const {
    const CItem* map = GetMap();
    const int width = map ? map->GetRect().Width() : 0;
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        const CIIElement* module = GetIIElement(first + static_cast<int>(i));
        if (!module) continue;
        rects.SetAt(i, CRect(0, ClampCoordinate(module->m_top), width,
                             ClampCoordinate(module->m_top + module->m_height)));
    }
}
