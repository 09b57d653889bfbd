// Map of this file: the scoped switches and the layout batch; the element,
// map and scroll view modules; the list view (composition, elements,
// selection, view, layout, dynamic elements, edit operation).
#include "controls/CItemListViewBase.h"

#include "core/CItemRegistryWatch.h"
#include "host/CMouseState.h"
#include "messaging/CItemsMsg.h"
#include "modules/CIIAutoRearrange.h"
#include "modules/CIIGroupElement.h"
#include "platform/CRCommonAPI.h"
#include "platform/CRRect.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool Intersects(const CRect& a, const CRect& b) {
    CRect common;
    return common.IntersectRect(&a, &b) != FALSE;
}

// A layout that keeps asking for layout while it is laid out would never
// end; after this many rounds the batch stops taking requests.
constexpr int kMaxRefreshRounds = 64;

}  // namespace

// ---- CRegulateElementAnime -----------------------------------------------------------

CItemListViewBase::CRegulateElementAnime::CRegulateElementAnime(CItemListViewBase* listView, bool on)
    : CRegulateElementAnime(listView, on ? ANIME_ON : ANIME_OFF) {}

CItemListViewBase::CRegulateElementAnime::CRegulateElementAnime(CItemListViewBase* listView, bool left, bool top,
                                                                bool right, bool bottom)
    : CRegulateElementAnime(listView, left ? ANIME_ON : ANIME_OFF, top ? ANIME_ON : ANIME_OFF,
                            right ? ANIME_ON : ANIME_OFF, bottom ? ANIME_ON : ANIME_OFF) {}

CItemListViewBase::CRegulateElementAnime::CRegulateElementAnime(CItemListViewBase* listView, enumANIME all)
    : CRegulateElementAnime(listView, all, all, all, all) {}

CItemListViewBase::CRegulateElementAnime::CRegulateElementAnime(CItemListViewBase* listView, enumANIME left,
                                                                enumANIME top, enumANIME right, enumANIME bottom)
    : m_listView(listView),
      m_alive(listView ? listView->m_life.Watch() : nullptr),
      m_saved(listView ? listView->m_properties.GetAnimeBits() : 0) {
    const enumANIME edges[4] = {left, top, right, bottom};
    Apply(edges);
}

CItemListViewBase::CRegulateElementAnime::~CRegulateElementAnime() {
    if (m_listView && *m_alive) m_listView->m_properties.SetAnimeBits(m_saved);
}

void CItemListViewBase::CRegulateElementAnime::Apply(const enumANIME (&edges)[4]) {
    if (!m_listView) return;
    for (int edge = 0; edge < 4; ++edge) {
        if (edges[edge] == ANIME_ON || edges[edge] == ANIME_OFF)
            m_listView->m_properties.SetAnimeEdge(edge, edges[edge] == ANIME_ON);
    }
}

// ---- CAfterRefresh -------------------------------------------------------------------

CItemListViewBase::CAfterRefresh::CAfterRefresh(CItemListViewBase* listView)
    : m_listView(listView), m_alive(listView->m_life.Watch()) {
    if (!listView->m_activeRefresh) listView->m_activeRefresh = this;
}

CItemListViewBase::CAfterRefresh::~CAfterRefresh() {
    if (!*m_alive || m_listView->m_activeRefresh != this) return;
    if (!Refresh()) return;
    m_listView->m_activeRefresh = nullptr;
}

bool CItemListViewBase::CAfterRefresh::Refresh() {
    // Each round takes the requests and clears them before laying out, so
    // that what the round's handlers request is found by the next round
    // instead of being overwritten or lost.
    int rounds = 0;
    do {
        const bool calcMapSize = m_calcMapSize;
        const CRRange<int> range = m_range;
        m_calcMapSize = false;
        m_range = CRRange<int>();
        m_listView->RefreshNow(calcMapSize, range);
        if (!*m_alive) return false;
    } while ((m_calcMapSize || !m_range.IsEmpty()) && ++rounds < kMaxRefreshRounds);
    m_calcMapSize = false;
    m_range = CRRange<int>();
    return true;
}

// ---- CIIElement ----------------------------------------------------------------------

CItemListViewBase::CIIElement::CIIElement(CItem* item, CItemListViewBase* listView)
    : CItemHookModule(item), m_listView(listView), m_listViewAlive(listView ? listView->m_life.Watch() : nullptr) {}

CItemListViewBase::CIIElement::~CIIElement() {
    CItemListViewBase* listView = GetListView();
    CItem* dynamicElement = nullptr;
    if (!listView || !listView->m_dynamicElements.Lookup(this, dynamicElement)) return;
    listView->m_dynamicElements.RemoveKey(this);
    delete dynamicElement;
}

void CItemListViewBase::CIIElement::OnMouseMove(UINT, CPoint, CItem*) {
    const CItemListViewBase* listView = GetListView();
    if (!listView || !listView->IsElemCurFromMouseMove()) return;
    if (CIIGroupElement* element = CIIGroupElement::GetModule(GetItem())) element->SetCursor();
}

void CItemListViewBase::CIIElement::OnMouseButtonEvent(enumMOUSEEVENT event) {
    CItemListViewBase* listView = GetListView();
    if (!listView) return;
    if (event == MOUSEEVENT_LBUTTONDBLCLK) {
        listView->DeleteItemsMsgQueByMsgID(GetMsgID_EditOperation());
        return;
    }
    if (event != MOUSEEVENT_LBUTTONDOWN) return;
    // The group element has not seen this press yet: a selected element
    // here was selected before it, so this is the second click.
    const CIIGroupElement* element = CIIGroupElement::GetModule(GetItem());
    if (!element || element->GetGroupManager() != listView->m_groupManager) return;
    const bool noSelection = listView->GetSelectMode() == CIIGroupManager::SELECTMODE_NONE;
    if (element->IsSelected() || (noSelection && element->IsCursor()))
        listView->PostMessageEditOperation(element->GetElementIndex());
}

void CItemListViewBase::CIIElement::OnRButtonDown(UINT, CPoint) {
    if (CItemListViewBase* listView = GetListView()) listView->DeleteItemsMsgQueByMsgID(GetMsgID_EditOperation());
}

void CItemListViewBase::CIIElement::OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) {
    if (CItemListViewBase* listView = GetListView()) listView->OnDrawListViewElement(GetItem(), dib, itemRect, clip);
}

// ---- CIIMap and CIIScrollView --------------------------------------------------------

namespace {

CItemListViewBase* ListViewOfMap(const CItem* map) {
    return CItemListViewBase::GetListViewByScrollView(CItemScrollView::GetScrollViewByMap(map));
}

}  // namespace

void CItemListViewBase::CIIMap::OnLButtonDown(UINT, CPoint) {
    if (CItemListViewBase* listView = ListViewOfMap(GetItem())) listView->ClearSelectionOnBareMap();
}

void CItemListViewBase::CIIMap::OnDraw(CRDib*, const CRect& itemRect, const CRect& clip) {
    CItemListViewBase* listView = ListViewOfMap(GetItem());
    if (!listView) return;
    CRect mapClip = clip;
    mapClip.OffsetRect(-itemRect.left, -itemRect.top);
    listView->CreateDynamicElements(mapClip);
}

void CItemListViewBase::CIIScrollView::OnScrollViewChangedView(bool sizeChanged) {
    auto* view = dynamic_cast<CItemScrollView*>(GetItem());
    CItemListViewBase* listView = GetListViewByScrollView(view);
    if (!listView || !listView->IsCreated()) return;
    const std::shared_ptr<const bool> alive = listView->m_life.Watch();
    if (sizeChanged) {
        // Not at once: a view change from inside a layout (a new map size
        // showing a bar) joins the layout under way instead of adding one.
        listView->RefreshItems(false, AllElements(), false);
    } else {
        // Only the position moved: the subclass follows the view (its begin
        // and end steps run), nothing is laid out.
        const CAfterRefresh followView(listView);
    }
    if (!*alive) return;
    listView->OnListViewChangedView(sizeChanged);
    if (*alive) listView->DeleteDynamicElement(true);
}

void CItemListViewBase::CIIScrollView::OnScrollViewExtentSelectChanged() {
    if (CItemListViewBase* listView = GetListViewByScrollView(dynamic_cast<CItemScrollView*>(GetItem())))
        listView->SelectByExtent();
}

// ---- composition ---------------------------------------------------------------------

CItemListViewBase::CItemListViewBase() : m_groupManager(CIIGroupManager::CreateModule(this)) {
    m_dynamicElements.InitHashTable(99);
}

CItemListViewBase::~CItemListViewBase() {
    Destroy();
    // A list view that was never created (or is gone from its window)
    // still owns what it made.
    DeleteElementAll();
    DeleteDynamicElementAll();
    for (CItem* element : m_deleting) delete element;
    delete m_scrollView;
}

CItemScrollView* CItemListViewBase::NewScrollView() const {
    return new CItemScrollView;
}

CItem* CItemListViewBase::NewElement(int, void*) {
    return new CItem;
}

CItem* CItemListViewBase::NewDynamicElement(const CItem*) const {
    return new CItem;
}

void CItemListViewBase::CreateScrollView() {
    if (!m_scrollView) {
        m_scrollView = NewScrollView();
        if (!m_scrollView) return;
        CIIScrollView::CreateModule(m_scrollView);
    }
    const std::shared_ptr<const bool> alive = m_life.Watch();
    m_scrollView->Create(this);
    if (!*alive || !m_scrollView) return;
    CIIMap::CreateModule(GetMap());
}

void CItemListViewBase::OnCreateEnd() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CreateScrollView();
    if (!*alive || !IsCreated()) return;
    // Elements made before the list view was created are laid out now.
    const CAfterRefresh batch(this);
    if (m_scrollView) m_scrollView->SetRect(CRect(CPoint(0, 0), GetSize()));
    if (!*alive) return;
    CalcMapSize();
    CalcElementArrageAll();
}

void CItemListViewBase::OnDestroy() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    DeleteElementAll();
    if (!*alive) return;
    DeleteDynamicElementAll();
    CItemScrollView* scrollView = std::exchange(m_scrollView, nullptr);
    delete scrollView;
    if (!*alive) return;
    CItem::OnDestroy();
}

void CItemListViewBase::OnChangedRect() {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnChangedRect();
    if (!*alive || !IsCreated() || !m_scrollView) return;
    const CAfterRefresh batch(this);
    m_scrollView->SetRect(CRect(CPoint(0, 0), GetSize()));
}

// ---- elements ------------------------------------------------------------------------

void CItemListViewBase::CreateElements(int count, CItemPtrArray& out, void* data) {
    out.RemoveAll();
    if (count < 1) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const CRegulateElementAnime noAnime(this, false);
    const int first = GetElementCount();
    // One block for the whole batch instead of one per doubling.
    out.SetSize(0, count);
    for (int i = 0; i < count; ++i) {
        CItem* element = NewElement(first + i, data);
        if (!element) continue;
        CIIGroupElement::CreateModule(element)->SetGroupManager(m_groupManager);
        new CIIElement(element, this);
        out.Add(element);
    }
    out.SetSize(out.GetSize(), 0);  // the caller's later additions grow as usual
    if (CItem* map = GetMap(); map && map->IsCreated()) map->CreateChildItems(out);
    if (!*alive) return;
    OnListViewElementsCreated(out);
    if (!*alive || !IsCreated()) return;
    // New elements are appended: those before keep their places unless the
    // map's width changes, which lays everything out again (RefreshNow).
    // So n elements added one at a time cost n placements, not n squared.
    const CAfterRefresh batch(this);
    CalcMapSize();
    CalcElementArrage(CRRange<int>(first, kAllUpper));
}

CItem* CItemListViewBase::CreateElement(void* data) {
    CItemPtrArray out;
    CreateElements(1, out, data);
    return out.GetSize() > 0 ? out.GetAt(0) : nullptr;
}

void CItemListViewBase::DeleteElement(int index) {
    DeleteElement(CRRange<int>(index, index + (index < kAllUpper ? 1 : 0)));
}

void CItemListViewBase::DeleteElementAll() {
    DeleteElement(AllElements());
}

void CItemListViewBase::DeleteElement(const CRRange<int>& range) {
    const CRRange<int> removed = CRRange<int>::IntersectRect(range, CRRange<int>(0, GetElementCount()));
    if (removed.IsEmpty()) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    // The items leave the group first; until each is deleted it waits in
    // m_deleting, which the destructor empties should a handler delete the
    // list view on the way.
    const size_t base = m_deleting.size();
    for (int i = removed.GetLowerBound(); i < removed.GetUpperBound(); ++i) m_deleting.push_back(GetElement(i));
    {
        const CAfterRefresh batch(this);
        m_groupManager->ReleaseElement(removed);
        if (!*alive) return;
        DeleteTail(base);
        if (!*alive) return;
    }
}

void CItemListViewBase::DeleteTail(size_t base) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    // Nested deletions (from the handlers of a deleted element) push and
    // pop above base, so the loop only ever takes its own entries.
    while (m_deleting.size() > base) {
        CItem* element = m_deleting.back();
        m_deleting.pop_back();
        delete element;
        if (!*alive) return;
    }
}

void CItemListViewBase::AdjustElementCount(int count, CItemPtrArray& created) {
    created.RemoveAll();
    const int target = std::max(count, 0);
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const CAfterRefresh batch(this);
    DeleteElement(CRRange<int>(target, kAllUpper));
    if (!*alive) return;
    if (target > GetElementCount()) CreateElements(target - GetElementCount(), created, nullptr);
}

void CItemListViewBase::RearrangeElement(const CArray<int, int>& order) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const CAfterRefresh batch(this);
    const int count = GetElementCount();
    const int n = static_cast<int>(order.GetSize());
    std::vector<bool> used(static_cast<size_t>(count), false);
    CUIntArray newOrder;
    newOrder.SetSize(n);
    int added = 0;
    for (int i = 0; i < n; ++i) {
        const int value = order.GetAt(i);
        const bool keeps = value >= 0 && value < count && !used[static_cast<size_t>(value)];
        if (keeps) used[static_cast<size_t>(value)] = true;
        newOrder.SetAt(i, static_cast<UINT>(keeps ? value : count + added++));
    }
    CItemPtrArray created;
    CreateElements(added, created, nullptr);
    if (!*alive) return;
    if (n > 0 && GetElementCount() == count + added) m_groupManager->ReplaceOrder(0, newOrder, false);
    if (!*alive) return;
    DeleteElement(CRRange<int>(n, kAllUpper));
}

int CItemListViewBase::GetElementCount() const {
    return m_groupManager->GetElementCount();
}

CItem* CItemListViewBase::GetElement(int index) const {
    return m_groupManager->GetGroupElement(index);
}

void CItemListViewBase::GetElementAll(CItemPtrArray& out) const {
    out.RemoveAll();
    const int count = GetElementCount();
    out.SetSize(count);
    for (int i = 0; i < count; ++i) out.SetAt(i, GetElement(i));
}

CIIGroupElement* CItemListViewBase::GetIIGroupElement(int index) const {
    return m_groupManager->GetIIGroupElement(index);
}

int CItemListViewBase::GetElementIndex(const CItem* item) {
    return CIIGroupManager::GetElementIndex(item);
}

bool CItemListViewBase::IsElementRegisted(const CItem* item) const {
    const CIIElement* element = item ? CIIElement::GetModule(item) : nullptr;
    return element && element->GetListView() == this;
}

void CItemListViewBase::GetElementInRect(const CRect& rect, CItemPtrArray& found) const {
    CItem* map = GetMap();
    if (!map) return;
    // The map's rectangle table finds the candidates near the rectangle;
    // their element indices, not their places among the map's children
    // (which a reorder does not change), give the order.
    CItemPtrArray candidates;
    map->GetChildItemsInRect(rect, candidates);
    std::vector<std::pair<int, CItem*>> hits;
    hits.reserve(static_cast<size_t>(candidates.GetSize()));
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        CItem* item = candidates.GetAt(i);
        const CIIGroupElement* element = CIIGroupElement::GetModule(item);
        if (!IsElementRegisted(item) || !element || element->GetGroupManager() != m_groupManager) continue;
        hits.emplace_back(element->GetElementIndex(), item);
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& hit : hits) found.Add(hit.second);
}

bool CItemListViewBase::IsElementInView(const CItem* element) const {
    const CItemListViewBase* listView = GetListView(element);
    return listView && Intersects(element->GetRect(), listView->GetViewofMap());
}

// ---- selection and cursor ------------------------------------------------------------

bool CItemListViewBase::SetElementSelect(int index, bool select) {
    CIIGroupElement* element = GetIIGroupElement(index);
    if (!element) return false;
    element->SetSelect(select);
    return true;
}

bool CItemListViewBase::IsElementSelected(int index) const {
    const CIIGroupElement* element = GetIIGroupElement(index);
    return element && element->IsSelected();
}

void CItemListViewBase::GetSelectedElementIndices(CUIntArray& out) const {
    out.RemoveAll();
    for (int i = 0; i < GetElementCount(); ++i) {
        if (IsElementSelected(i)) out.Add(static_cast<UINT>(i));
    }
}

int CItemListViewBase::GetSelectedElementSize() const {
    int selected = 0;
    for (int i = 0; i < GetElementCount(); ++i) selected += IsElementSelected(i) ? 1 : 0;
    return selected;
}

int CItemListViewBase::GetSelectedElementIndex() const {
    for (int i = 0; i < GetElementCount(); ++i) {
        if (IsElementSelected(i)) return i;
    }
    return -1;
}

CItem* CItemListViewBase::GetCursorElement() const {
    const CIIGroupElement* cursor = m_groupManager->GetCursorElement();
    return cursor ? cursor->GetItem() : nullptr;
}

int CItemListViewBase::GetCursorElementIndex() const {
    const CIIGroupElement* cursor = m_groupManager->GetCursorElement();
    return cursor ? cursor->GetElementIndex() : -1;
}

void CItemListViewBase::ClearSelectionOnBareMap() {
    if (IsDefaultOperationDisable() || !RemoveSelectionOnClickExceptElement()) return;
    const CIIGroupManager::CAfterNotify notify(m_groupManager, true);
    m_groupManager->SelectExceptElement(-1, false);
}

void CItemListViewBase::SelectByExtent() {
    CRect band;
    if (!m_scrollView || !m_scrollView->GetExtentSelectRect(band)) return;
    const CPoint mouse = GetNowCMouseState().m_point - GetMap()->GetPositionBaseScale();
    CItemPtrArray found;
    GetElementInRect(band, found);
    // Selecting asks the application (OnGroupManagerIsSelectable), which may
    // delete elements: each is watched before it is touched.
    std::vector<CItemRegistryWatch> watches;
    watches.reserve(static_cast<size_t>(found.GetSize()));
    for (INT_PTR i = 0; i < found.GetSize(); ++i) watches.emplace_back(found.GetAt(i));
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const CIIGroupManager::CAfterNotify notify(m_groupManager, true);
    m_groupManager->SelectExceptElement(-1, false);
    bool cursorSet = false;
    for (INT_PTR i = found.GetSize() - 1; i >= 0; --i) {
        if (!*alive) return;
        if (!watches[static_cast<size_t>(i)].IsAlive()) continue;
        CItem* item = found.GetAt(i);
        CIIGroupElement* element = CIIGroupElement::GetModule(item);
        if (!element || element->GetGroupManager() != m_groupManager) continue;
        if (!cursorSet && item->GetRect().PtInRect(mouse)) {
            cursorSet = true;
            element->SetCursor();
            if (!*alive || !watches[static_cast<size_t>(i)].IsAlive()) continue;
        }
        element->SetSelect(true);
    }
}

// ---- view ----------------------------------------------------------------------------

void CItemListViewBase::SetScrollViewLayout(const CItemScrollView::CLayout& layout) {
    if (m_scrollView) m_scrollView->SetLayout(layout);
}

CItemScrollView::CLayout CItemListViewBase::GetScrollViewLayout() const {
    return m_scrollView ? m_scrollView->GetLayout() : CItemScrollView::CLayout();
}

void CItemListViewBase::SetClientBlank(const CRect& blank) {
    if (m_scrollView) m_scrollView->SetClientBlank(blank);
}

CRect CItemListViewBase::GetClientBlank() const {
    return m_scrollView ? m_scrollView->GetClientBlank() : CRect(0, 0, 0, 0);
}

void CItemListViewBase::SetScrollBarVisible(CItemScrollView::VHMODE mode,
                                            CItemScrollView::enumSCROLLBARMODE visible) {
    if (m_scrollView) m_scrollView->SetScrollBarVisible(mode, visible);
}

CItemScrollView::enumSCROLLBARMODE CItemListViewBase::GetScrollBarVisible(CItemScrollView::VHMODE mode) const {
    return m_scrollView ? m_scrollView->GetScrollBarVisible(mode) : CItemScrollView::SCROLLBARMODE_AUTO;
}

CSize CItemListViewBase::GetMapSize() const {
    return m_scrollView ? m_scrollView->GetMapSize() : CSize(0, 0);
}

CRect CItemListViewBase::GetViewofMap() const {
    return m_scrollView ? m_scrollView->GetViewofMap() : CRect(0, 0, 0, 0);
}

void CItemListViewBase::SetViewPosition(const CPoint& point, int time) {
    if (m_scrollView) m_scrollView->SetViewPosition(point, time);
}

CSize CItemListViewBase::CalcJustListViewBaseSize(const CSize& map) const {
    return CItemScrollView::CalcJustScrollViewSize(map, GetScrollViewLayout());
}

CPoint CItemListViewBase::ListViewPoint2MapScalePoint(const CPoint& point) const {
    const CItem* map = GetMap();
    if (!map) return point;
    return point + (GetPositionBaseScale() - map->GetPositionBaseScale());
}

void CItemListViewBase::MoveViewForElement(const CItem* element, enumMOVEVIEWFORELEMENT mode, int time) {
    if (element) MoveViewForRect(element->GetRectResult(), mode, time);
}

void CItemListViewBase::MoveViewForRect(const CRect& rect, enumMOVEVIEWFORELEMENT mode, int time) {
    if (!m_scrollView) return;
    const CRect view = GetViewofMap();
    CPoint origin;
    switch (mode) {
        case MOVEVIEW_INSIDE: {
            CRect inside = rect;
            bool moved = false;
            CRRect::MoveIntoFence(view, inside, &moved);
            if (!moved) return;
            origin = view.TopLeft() - (inside.TopLeft() - rect.TopLeft());
            break;
        }
        case MOVEVIEW_CENTER:
            origin = CPoint(0, (rect.top + rect.bottom) / 2 - view.Height() / 2);
            break;
        case MOVEVIEW_TOP:
            origin = CPoint(0, rect.top);
            break;
        default:
            return;
    }
    m_scrollView->SetViewPosition(origin, time);
}

// ---- layout --------------------------------------------------------------------------

void CItemListViewBase::CalcMapSize() {
    if (m_activeRefresh) m_activeRefresh->m_calcMapSize = true;
}

void CItemListViewBase::CalcElementArrageAll() {
    CalcElementArrage(AllElements());
}

void CItemListViewBase::CalcElementArrage(const CRRange<int>& range) {
    if (!m_activeRefresh || range.IsEmpty()) return;
    CRRange<int>& active = m_activeRefresh->m_range;
    active = active.IsEmpty() ? range : CRRange<int>::UnionRect(active, range);
}

void CItemListViewBase::RefreshItems(bool calcMap) {
    RefreshItems(calcMap, AllElements(), true);
}

void CItemListViewBase::RefreshItems(bool calcMap, const CRRange<int>& range, bool now) {
    if (!IsCreated()) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const CAfterRefresh batch(this);
    if (calcMap) CalcMapSize();
    CalcElementArrage(range);
    if (now && !batch.IsActive()) m_activeRefresh->Refresh();
    if (!*alive) return;
}

void CItemListViewBase::RefreshNow(bool calcMapSize, CRRange<int> range) {
    // Layout needs the map; a list view taken out of its window (or being
    // deleted) only drops the requests.
    if (!IsCreated() || !m_scrollView) return;
    const std::shared_ptr<const bool> alive = m_life.Watch();
    OnRefreshItemsBegin();
    if (!*alive) return;
    CSize need(0, 0);
    if (calcMapSize) {
        need = CalcNeedMapSize();
        if (need.cx < 0 || need.cy < 0) need = CSize(0, 0);
        const int widthBefore = GetMapSize().cx;
        ApplyMapSize(need);
        if (!*alive) return;
        // Placements may depend on the map's width (full-width rows, icons
        // per row): a new width moves every element.
        if (GetMapSize().cx != widthBefore) range = AllElements();
        // A new map size that changes the view asks for a layout of its
        // own; this round does it with the rest.
        if (m_activeRefresh) {
            CRRange<int>& pending = m_activeRefresh->m_range;
            if (!pending.IsEmpty()) range = range.IsEmpty() ? pending : CRRange<int>::UnionRect(range, pending);
            pending = CRRange<int>();
        }
    }
    const int first = std::max(range.GetLowerBound(), 0);
    const long long length = std::min<long long>(range.GetUpperBound(), GetElementCount()) - first;
    if (!range.IsEmpty() && length > 0) {
        CArray<CRect, CRect> rects;
        rects.SetSize(static_cast<INT_PTR>(length));
        CalcElementArrange(rects, first);
        SetElementArrange(rects, first);
        if (!*alive) return;
    }
    OnRefreshItemsEnd();
    if (!*alive || !calcMapSize || need == m_needMapSize) return;
    m_needMapSize = need;
    OnListViewNeedMapSizeChanged();
}

void CItemListViewBase::ApplyMapSize(const CSize& need) {
    if (!m_scrollView) return;
    CRect vbar, hbar, client;
    CItemScrollView::CalcPartsRect(m_scrollView->GetSize(), need, m_scrollView->GetLayout(), vbar, hbar, client);
    // The map never is smaller than the client.
    m_scrollView->SetMapSize(CSize(std::max<int>(need.cx, client.Width()), std::max<int>(need.cy, client.Height())));
}

void CItemListViewBase::SetElementArrange(const CArray<CRect, CRect>& rects, int first) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    const CRect view = GetViewofMap();
    const bool anime = m_properties.IsAnimeAnyEdge();
    // The elements set at once invalidate the map once, when the loop ends.
    CItem::CChildRectBatch placed(GetMap());
    for (INT_PTR i = rects.GetSize() - 1; i >= 0; --i) {
        CItem* element = GetElement(first + static_cast<int>(i));
        if (!element) continue;
        const CRect& target = rects.GetAt(i);
        if (element->GetRectResult() == target) continue;
        const CRect now = element->GetRect();
        // An element never placed yet (still empty) appears at its place:
        // created inside an outer batch it would otherwise grow out of the
        // map's corner.
        if (anime && !now.IsRectEmpty() && (Intersects(now, view) || Intersects(target, view))) {
            // Edges that do not animate start at their target.
            const CRect start(m_properties.IsAnimeEdge(0) ? now.left : target.left,
                              m_properties.IsAnimeEdge(1) ? now.top : target.top,
                              m_properties.IsAnimeEdge(2) ? now.right : target.right,
                              m_properties.IsAnimeEdge(3) ? now.bottom : target.bottom);
            element->SetRect(start);
            if (!*alive) return;
            element->Move(350, target, 1.0);
        } else {
            if (element->IsMoving()) element->MoveStop();
            if (!*alive) return;
            placed.SetRect(element, target);
        }
        if (!*alive) return;
    }
}

// ---- events --------------------------------------------------------------------------

void CItemListViewBase::OnGroupManagerReleaseElement(int first, int count) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnGroupManagerReleaseElement(first, count);
    if (!*alive || !IsCreated()) return;
    const CAfterRefresh batch(this);
    CalcMapSize();
    CalcElementArrage(CRRange<int>(first, kAllUpper));
}

void CItemListViewBase::OnGroupManagerCursorChanged(bool byUser) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnGroupManagerCursorChanged(byUser);
    if (!*alive || !byUser) return;
    if (const CItem* cursor = GetCursorElement()) MoveViewForRect(cursor->GetRectResult(), MOVEVIEW_INSIDE, 0);
}

void CItemListViewBase::OnGroupManagerElementOrderChanged(int insertPos, const CUIntArray& moved,
                                                          const CRRange<int>& range, const CUIntArray& order) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    CItem::OnGroupManagerElementOrderChanged(insertPos, moved, range, order);
    if (!*alive || !IsCreated()) return;
    const CAfterRefresh batch(this);
    CalcElementArrage(range);
}

// ---- edit operation ------------------------------------------------------------------

int CItemListViewBase::GetMsgID_EditOperation() {
    static const int id = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());
    return id;
}

void CItemListViewBase::PostMessageEditOperation(int index) {
    DeleteItemsMsgQueByMsgID(GetMsgID_EditOperation());
    if (!GetElement(index)) return;
    CItemsMsg msg;
    msg.nMsgID = GetMsgID_EditOperation();
    msg.nParam1 = index;
    PostMessageW(msg, 1000);
}

void CItemListViewBase::OnNotifyMessage(const CItemsMsg& msg) {
    if (msg.nMsgID != GetMsgID_EditOperation()) {
        CItem::OnNotifyMessage(msg);
        return;
    }
    ProcEditOperation(msg.nParam1);
}

void CItemListViewBase::ProcEditOperation(int index) {
    if (!IsDrawn() || !IsVisibleRegard()) return;
    const CIIGroupElement* element = GetIIGroupElement(index);
    if (!element) return;
    switch (GetSelectMode()) {
        case CIIGroupManager::SELECTMODE_SINGLE:
        case CIIGroupManager::SELECTMODE_MULTI:
            if (!element->IsSelected()) return;
            break;
        case CIIGroupManager::SELECTMODE_NONE:
            break;
        default:
            return;
    }
    const CItem* item = element->GetItem();
    if (!element->IsCursor() || !item->IsFocusedInherit() || GetCapturedItem()) return;
    OnListViewEditOperation(index, item->GetLastLButtonDownPoint());
}

// ---- dynamic elements ----------------------------------------------------------------

void CItemListViewBase::DeleteDynamicElement(int index) {
    CIIElement* element = CIIElement::GetModule(GetElement(index));
    CItem* dynamicElement = nullptr;
    if (!element || !m_dynamicElements.Lookup(element, dynamicElement)) return;
    m_dynamicElements.RemoveKey(element);
    delete dynamicElement;
}

void CItemListViewBase::DeleteDynamicElement(bool outOfViewOnly) {
    const CRect view = GetViewofMap();
    std::vector<CItem*> doomed;
    for (POSITION pos = m_dynamicElements.GetStartPosition(); pos;) {
        CIIElement* element = nullptr;
        CItem* dynamicElement = nullptr;
        m_dynamicElements.GetNextAssoc(pos, element, dynamicElement);
        const bool keep =
            outOfViewOnly && element->GetListView() && Intersects(element->GetItem()->GetRect(), view);
        if (keep) continue;
        doomed.push_back(dynamicElement);
        m_dynamicElements.RemoveKey(element);
    }
    // Out of the map first: their handlers may ask for the map again.
    const std::shared_ptr<const bool> alive = m_life.Watch();
    for (CItem* dynamicElement : doomed) delete dynamicElement;
    (void)alive;
}

void CItemListViewBase::GetDynamicElementAll(CItemPtrArray& out) const {
    for (POSITION pos = m_dynamicElements.GetStartPosition(); pos;) {
        CIIElement* element = nullptr;
        CItem* dynamicElement = nullptr;
        m_dynamicElements.GetNextAssoc(pos, element, dynamicElement);
        out.Add(dynamicElement);
    }
}

void CItemListViewBase::CreateDynamicElements(const CRect& clip) {
    const std::shared_ptr<const bool> alive = m_life.Watch();
    if (!IsDynamicElement()) {
        OnListViewCreatedDynamicElementAfter(clip);
        return;
    }
    CItemPtrArray inClip, created;
    GetElementInRect(clip, inClip);
    for (INT_PTR i = 0; i < inClip.GetSize(); ++i) {
        CItem* element = inClip.GetAt(i);
        CIIElement* module = CIIElement::GetModule(element);
        CItem* existing = nullptr;
        if (!module || m_dynamicElements.Lookup(module, existing)) continue;
        CItem* dynamicElement = NewDynamicElement(element);
        if (!dynamicElement) continue;
        const CItemRegistryWatch elementWatch(element);
        dynamicElement->Create(element);
        if (!*alive) {
            delete dynamicElement;
            return;
        }
        if (!elementWatch.IsAlive()) {
            delete dynamicElement;
            continue;
        }
        m_dynamicElements.SetAt(module, dynamicElement);
        dynamicElement->SetAcceptMouseEvent(false);
        CIIAutoRearrange* rearrange = CIIAutoRearrange::CreateModuleR(dynamicElement);
        rearrange->SetSetting(CRRearrangeRect(CRRearrangeRect::OFFSETMODE_LEFT, 0, CRRearrangeRect::OFFSETMODE_TOP, 0,
                                              CRRearrangeRect::OFFSETMODE_RIGHT, 0,
                                              CRRearrangeRect::OFFSETMODE_BOTTOM, 0));
        dynamicElement->SetNotifyOnChangeParentRect(true);
        rearrange->Rearrange();
        if (!*alive) return;
        created.Add(dynamicElement);
    }
    if (created.GetSize() > 0) OnListViewCreatedDynamicElement(created);
    if (*alive) OnListViewCreatedDynamicElementAfter(clip);
}

// ---- statics -------------------------------------------------------------------------

CItemListViewBase* CItemListViewBase::GetListView(const CItem* element) {
    const CIIElement* module = element ? CIIElement::GetModule(element) : nullptr;
    return module ? module->GetListView() : nullptr;
}

CItemListViewBase* CItemListViewBase::GetListViewByScrollView(const CItemScrollView* scrollView) {
    return scrollView ? dynamic_cast<CItemListViewBase*>(scrollView->GetParentItem()) : nullptr;
}

CItem* CItemListViewBase::GetDynamicElementFromElement(const CItem* element) {
    const CItemListViewBase* listView = GetListView(element);
    CItem* dynamicElement = nullptr;
    if (listView) listView->m_dynamicElements.Lookup(CIIElement::GetModule(element), dynamicElement);
    return dynamicElement;
}

CItem* CItemListViewBase::GetElementFromDynamicElement(const CItem* dynamicElement) {
    return dynamicElement ? dynamicElement->GetParentItem() : nullptr;
}

CItemListViewBase* CItemListViewBase::GetListViewFromDynamicElement(const CItem* dynamicElement) {
    return GetListView(GetElementFromDynamicElement(dynamicElement));
}

CIIGroupElement* CItemListViewBase::GetIIGroupElementFromDynamicElement(const CItem* dynamicElement) {
    return CIIGroupElement::GetModule(GetElementFromDynamicElement(dynamicElement));
}
