// Map of this file: the layout record; the key-down operation; the header
// and dynamic-element modules; the list view (composition, modes and
// layout, placement, keys' helpers, reordering drag, drawing, columns,
// dynamic column elements, statics).
#include "controls/CItemListView.h"

#include "core/CItemRegistryWatch.h"
#include "host/CItemsWnd.h"
#include "modules/CIIGroupElement.h"

#include <afxole.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// Rectangles that merely share an edge have an empty intersection and do not count.
bool Intersects(const CRect& a, const CRect& b) {
    CRect common;
    return common.IntersectRect(&a, &b) != FALSE;
}

// Callers multiply in 64 bits and narrow here, so a huge element count ends at the coordinate
// limit instead of wrapping to a negative position.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -CItem::kMaxCoordinate, CItem::kMaxCoordinate));
}

// Rounds toward minus infinity, for points left of or above the map.
int FloorDivide(int value, int divisor) {
    // C++ division rounds toward zero: -1 / 20 is 0, but the point lies in row -1, so 1 is taken
    // off. -20 / 20 leaves no remainder and stays -1. The divisor must be positive.
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// 7 elements at 3 per row give (7 + 2) / 3 = 3 rows. The sum is done in 64 bits because count +
// perRow could pass the int range. perRow must not be 0.
int CeilDivide(int count, int perRow) {
    return count <= 0 ? 0 : static_cast<int>((static_cast<long long>(count) + perRow - 1) / perRow);
}

// Lets a caller walk the items while handlers or deletions change the array itself. The pointers
// are plain ones: a caller whose items may be deleted meanwhile has to check each of them.
std::vector<CItem*> Snapshot(const CItemPtrArray& items) {
    std::vector<CItem*> copy;
    copy.reserve(static_cast<size_t>(items.GetSize()));
    for (INT_PTR i = 0; i < items.GetSize(); ++i) copy.push_back(items.GetAt(i));
    return copy;
}

// Shared by the scroll that keeps the cursor in view after a resize and by columns sliding to a
// new place.
constexpr int kMoveTime = 350;

}  // namespace

// ---- CLayout -------------------------------------------------------------------------

void CItemListView::CLayout::SetDefault() {
    // With nRowX at 0 the number per row is worked out from the width. The two modes start out
    // alike but for the column header, which report mode shows.
    mode[VIEWMODE_REPORT] = {CSize(80, 20), CSize(2, 2), 0, true};
    mode[VIEWMODE_ICON] = {CSize(80, 20), CSize(2, 2), 0, false};
}

// Both modes are compared, also the one not shown, so SetLayout stores a change to either.
bool CItemListView::CLayout::operator==(const CLayout& other) const {
    for (int m = 0; m < 2; ++m) {
        const CMode& a = mode[m];
        const CMode& b = other.mode[m];
        if (a.szElement != b.szElement || a.szMargin != b.szMargin || a.nRowX != b.nRowX ||
            a.bColumnHeaderVisible != b.bColumnHeaderVisible)
            return false;
    }
    return true;
}

// Works on the stored values alone. The list view's method of the same name differs in report
// mode, where it replaces the width and drops the horizontal margin.
CSize CItemListView::CLayout::GetElementRectSizeAddMarign(enumVIEWMODE m) const {
    if (!IsMode(m)) return CSize(0, 0);
    return mode[m].szElement + mode[m].szMargin;
}

// ---- CKeyDownOperation ---------------------------------------------------------------

int CItemListView::CKeyDownOperation::PageStep() {
    // A page is the number of whole rows in the view, at least 1, times the elements per row. A
    // view 210 high with a step of 22 holds 9 rows; at 4 per row the cursor moves by 36.
    const CSize cell = m_listView->GetElementRectSizeAddMarign();
    const int page = std::max(1, m_listView->GetViewofMap().Height() / PositiveStep(cell.cy));
    return static_cast<int>(std::min<long long>(static_cast<long long>(page) * m_listView->GetElementRowX(), INT_MAX));
}

// Returns the index the cursor should go to, or -1 when there is no manager, no element or no
// meaning for the key. Paging is handled here for both modes; the arrows need grid arithmetic in
// icon mode only.
int CItemListView::CKeyDownOperation::CalcNextCursor(UINT nChar, bool ctrl, bool shift) {
    const CIIGroupManager* manager = GetGroupManager();
    if (!manager || !m_listView) return -1;
    const int count = manager->GetElementCount();
    if (count == 0) return -1;
    switch (nChar) {
        case VK_PRIOR:
            return Back(PageStep());
        case VK_NEXT:
            return Next(PageStep());
        case VK_HOME:
        case VK_END:
            return CIIGroupKeyDownOperation::CalcNextCursor(nChar, ctrl, shift);
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            break;
        default:
            return -1;
    }
    // Report mode has one element per row, so the base's plain steps fit.
    if (m_listView->GetViewMode() != VIEWMODE_ICON) return CIIGroupKeyDownOperation::CalcNextCursor(nChar, ctrl, shift);
    // Without a cursor the steps start at the first element, as the base's
    // Next and Back do; its row is then row 0, never a negative one.
    const int cursor = std::max(m_listView->GetCursorElementIndex(), 0);
    return CalcNextCursorIcon(nChar, cursor, m_listView->GetElementRowX(), count);
}

int CItemListView::CKeyDownOperation::CalcNextCursorIcon(UINT nChar, int cursor, int rowX, int count) {
    switch (nChar) {
        case VK_LEFT:
            // The left edge stops the cursor: at 4 per row, index 4 is the first of its row and
            // stays, while index 5 goes back to 4.
            return cursor % rowX != 0 ? Back(1) : cursor;
        case VK_UP:
            return cursor >= rowX ? Back(rowX) : cursor;
        case VK_RIGHT:
            // Index 3 at 4 per row is the last of its row, as (3 + 1) % 4 is 0, and stays there
            // instead of wrapping to the next row.
            return (cursor + 1) % rowX != 0 ? Next(1) : cursor;
        case VK_DOWN:
            // Compares row numbers, not indices. 10 elements at 4 per row make rows 0 to 2: from
            // index 7 in row 1 a step down is allowed even though the last row is short, from
            // index 9 in row 2 it is not.
            return cursor / rowX < CeilDivide(count, rowX) - 1 ? Next(rowX) : cursor;
        default:
            return -1;
    }
}

// ---- CIIColumnHeader -----------------------------------------------------------------

CItemListView::CIIColumnHeader::~CIIColumnHeader() {
    // The header goes first: its list views must not keep pointing at it.
    const std::vector<CItem*> listViews = Snapshot(m_listViews);
    // Emptied before the loop, so that a detach meanwhile finds nothing to remove.
    m_listViews.RemoveAll();
    const CItem* header = GetItem();
    for (CItem* item : listViews) {
        // Add is the one place that fills the array and it takes a CItemListView, so the static
        // cast holds.
        auto* listView = static_cast<CItemListView*>(item);
        // The two pointers are cleared separately: a list view may follow this header without
        // owning it.
        if (listView->m_activeColumnHeader == header) listView->m_activeColumnHeader = nullptr;
        if (listView->m_columnHeader == header) listView->m_columnHeader = nullptr;
    }
}

void CItemListView::CIIColumnHeader::Add(CItemListView* listView) {
    // A list view entered twice would be called twice by ForEachListView.
    if (m_listViews.GetIndex(listView) < 0) m_listViews.Add(listView);
}

void CItemListView::CIIColumnHeader::Remove(CItemListView* listView) {
    const INT_PTR index = m_listViews.GetIndex(listView);
    if (index >= 0) m_listViews.RemoveAt(index);
}

// Calls fn for the list views that follow the header, the last added first. It works on a snapshot
// and stops as soon as the header or this module is gone.
template <class Fn>
void CItemListView::CIIColumnHeader::ForEachListView(Fn&& fn) {
    // A list view's handlers may detach list views, delete them or delete
    // the header: each is looked up again before it is called.
    const std::vector<CItem*> snapshot = Snapshot(m_listViews);
    // Kept in a local variable because the check in the loop may run after this module was
    // destroyed, when its own members can no longer be read.
    CItem* header = GetItem();
    const CItemRegistryWatch headerWatch(header);
    for (auto at = snapshot.rbegin(); at != snapshot.rend(); ++at) {
        // A living header is not enough: its module may have been replaced, and m_listViews
        // belongs to this one.
        if (!headerWatch.IsAlive() || CIIColumnHeader::GetModule(header) != this) return;
        CItem* listView = *at;
        if (m_listViews.GetIndex(listView) < 0) continue;
        fn(static_cast<CItemListView*>(listView));
    }
}

void CItemListView::CIIColumnHeader::OnColumnHeaderChangedColumnRect() {
    // Each list view re-places its column elements and rows; widths and order stay with the
    // header.
    ForEachListView([](CItemListView* listView) { listView->FollowHeaderColumnRect(); });
}

void CItemListView::CIIColumnHeader::OnColumnHeaderResizeAreaDoubleClick(const CString& name) {
    auto* header = dynamic_cast<CItemColumnHeader*>(GetItem());
    const CItemRegistryWatch headerWatch(header);
    // Passed to each list view in turn, so the handlers share one value. If none of them changes
    // it, it is still -1 and the column gets the minimum width below.
    int width = -1;
    ForEachListView([&](CItemListView* listView) { listView->OnListViewColumnResizeAreaDoubleClick(name, width); });
    // Narrower than this a column can no longer be grabbed again.
    constexpr int kMinWidth = 8;
    // Checked again because a handler may have deleted the header.
    if (header && headerWatch.IsAlive()) header->SetColumnWidth(name, std::max(width, kMinWidth));
}

void CItemListView::CIIColumnHeader::OnColumnHeaderOrderChanged(int, const CStringArray&, const CRRange<int>&,
                                                                 const CUIntArray& order) {
    // Only the slots are rearranged here, so that a column element stays with its column; it gets
    // no new rectangle from this call.
    ForEachListView([&](CItemListView* listView) { listView->RefreshDynamicColumnElementOrder(order); });
}

// ---- CIIDynamicElement ---------------------------------------------------------------

CItemListView::CIIDynamicElement::CIIDynamicElement(CItem* item, CItem* element, CItemListView* listView)
    : CItemHookModule(item), m_element(element), m_listView(listView) {}

CItemListView::CIIDynamicElement::~CIIDynamicElement() {
    // The slots are emptied first, so that code run by a deletion finds no pointer to a column
    // element already destroyed. Slots of columns never made are null, which delete accepts.
    const std::vector<CItem*> columnElements = Snapshot(m_columnElements);
    m_columnElements.RemoveAll();
    for (auto at = columnElements.rbegin(); at != columnElements.rend(); ++at) delete *at;
}

// ---- composition ---------------------------------------------------------------------

CItemListView::CItemListView() : m_keyDownOperation(this) {
    // The link goes both ways: the operation reads the manager's elements, and the manager calls
    // the operation for keys. The operation is a member of this class and dies before the base, so
    // the destructor has to unhook it.
    m_keyDownOperation.SetGroupManager(GetGroupManager());
    GetGroupManager()->SetGroupKeyDownOperation(&m_keyDownOperation);
}

CItemListView::~CItemListView() {
    // The base's destructor can no longer reach this class's overrides.
    Destroy();
    // Does the same as OnDestroy for a list view on which that did not run; otherwise the header's
    // module would keep a pointer to a destroyed list view.
    DetachFromActiveHeader();
    // Follows the detach, so that m_activeColumnHeader no longer points at the own header when
    // that is deleted.
    delete std::exchange(m_columnHeader, nullptr);
    if (CIIGroupManager* manager = GetGroupManager()) manager->SetGroupKeyDownOperation(nullptr);
}

void CItemListView::OnCreateEnd() {
    const std::shared_ptr<const bool> alive = WatchLife();
    SetFocusRight(true);
    SetDropTarget(true);
    SetReceiveChildDragDropEvent(true);
    // One layout for the view, the header and the elements made before.
    const CAfterRefresh batch(this);
    CItemListViewBase::OnCreateEnd();
    if (!*alive || !IsCreated()) return;
    // NewColumnHeader may give none, and the list view then works without a header of its own.
    if (!m_columnHeader) m_columnHeader = NewColumnHeader();
    if (m_columnHeader) m_columnHeader->Create(this);
    if (!*alive) return;
    // A header set before creation stays the active one; the own header is then made but kept
    // hidden by OnRefreshItemsBegin.
    if (!m_activeColumnHeader) SetActiveColumnHeader(m_columnHeader);
    if (*alive) RequestLayout();
}

void CItemListView::OnDestroy() {
    const std::shared_ptr<const bool> alive = WatchLife();
    if (m_activeColumnHeader) {
        // Column elements are arranged by the active header's columns, so they go before the list
        // view lets go of it.
        DeleteDynamicElementAll();
        DetachFromActiveHeader();
    }
    delete std::exchange(m_columnHeader, nullptr);
    if (!*alive) return;
    // The base runs last, and only if none of the deletions above ended this object.
    CItemListViewBase::OnDestroy();
}

void CItemListView::OnChangedRect() {
    const std::shared_ptr<const bool> alive = WatchLife();
    if (m_viewMode == VIEWMODE_REPORT) {
        // Rows resize without sliding.
        const CRegulateElementAnime still(this, false);
        // Declared after the animation scope and so destroyed before it: the layout made when the
        // batch ends still runs without animation.
        const CAfterRefresh batch(this);
        CItemListViewBase::OnChangedRect();
        if (*alive) RequestLayout();
        return;
    }
    const CItem* cursor = GetCursorElement();
    // Taken before the resize, to tell afterwards whether the cursor's element was moved by a new
    // number of icons per row.
    const CRect before = cursor ? cursor->GetRectResult() : CRect(0, 0, 0, 0);
    const CItemRegistryWatch cursorWatch(cursor);
    {
        // The number of icons per row follows the width: the map size too.
        const CAfterRefresh batch(this);
        // The inner block ends the batch, so the elements have their new places before the
        // cursor's rectangle is read again.
        CItemListViewBase::OnChangedRect();
        if (*alive) RequestLayout();
    }
    // The pointer is used again only if the element still lives and is still the cursor; the
    // layout's handlers may have changed either.
    if (!*alive || !cursor || !cursorWatch.IsAlive() || cursor != GetCursorElement()) return;
    const CRect after = cursor->GetRectResult();
    // A cursor that kept its place causes no scroll, so a resize does not pull back a view the
    // user scrolled away.
    if (after != before) MoveViewForRect(after, MOVEVIEW_INSIDE, kMoveTime);
}

void CItemListView::OnGroupManagerCursorChanged(bool byUser) {
    const std::shared_ptr<const bool> alive = WatchLife();
    CItem::OnGroupManagerCursorChanged(byUser);
    // A cursor set by the program leaves the view where it is.
    if (!*alive || !byUser) return;
    // Twice: the first scroll can show or hide a bar, which changes the view.
    for (int pass = 0; pass < 2; ++pass) {
        // Read anew in each pass, since scrolling can run handlers that move the cursor or delete
        // its element.
        const CItem* cursor = GetCursorElement();
        if (!cursor) return;
        MoveViewForRect(cursor->GetRectResult(), MOVEVIEW_INSIDE, 0);
        if (!*alive) return;
    }
}

// ---- modes and layout ----------------------------------------------------------------

void CItemListView::RequestLayout() {
    // The map size follows every layout value, not only the rectangles. Not
    // at once: inside a layout under way the request joins it.
    RefreshItems(true, CRRange<int>(0, 2147483647), false);
}

// A value changed for the mode not shown is just stored; SetViewMode lays out when that mode is
// chosen.
void CItemListView::RefreshIfCurrent(enumVIEWMODE mode) {
    if (mode == m_viewMode) RequestLayout();
}

void CItemListView::SetViewMode(enumVIEWMODE mode) {
    if (!IsMode(mode) || mode == m_viewMode) return;
    const std::shared_ptr<const bool> alive = WatchLife();
    // Set before the steps below, which read the mode to find their rectangles.
    m_viewMode = mode;
    RefreshDynamicColumnElementRect();
    if (!*alive) return;
    // Goes through the mode check on purpose: if a handler of the step above switched the mode
    // again, that switch has asked for its own layout.
    RefreshIfCurrent(mode);
    if (!*alive) return;
    UpdateItem(false);
    OnListViewChangedViewMode();
}

void CItemListView::SetLayout(const CLayout& layout) {
    // An equal layout returns here, so setting the same values repeatedly costs no layout.
    if (layout == m_layout) return;
    m_layout = layout;
    RefreshIfCurrent(m_viewMode);
}

// Carries the rule shared by the size, margin and row setters: an unknown mode or an equal value
// changes nothing, and only a change to the current mode asks for a layout.
template <class T>
void CItemListView::SetModeValue(enumVIEWMODE mode, T CLayout::CMode::*member, const T& value) {
    if (!IsMode(mode) || m_layout.mode[mode].*member == value) return;
    m_layout.mode[mode].*member = value;
    RefreshIfCurrent(mode);
}

void CItemListView::SetElementRectSize(const CSize& size, enumVIEWMODE mode) {
    SetModeValue(mode, &CLayout::CMode::szElement, size);
}

CSize CItemListView::GetElementRectSize(enumVIEWMODE mode) const {
    if (!IsMode(mode)) return CSize(0, 0);
    CSize size = m_layout.mode[mode].szElement;
    if (mode == VIEWMODE_REPORT) {
        const int columns = m_activeColumnHeader ? m_activeColumnHeader->GetColumnsRect().Width() : 0;
        // A report row spans the wider of the header's columns and the map. With columns 300 wide
        // in a map of 420 it is 420, so the row reaches the right edge of the view. The stored
        // width is not used in this mode.
        size.cx = std::max<int>(columns, GetMapSize().cx);
    }
    return size;
}

void CItemListView::SetElementRectMargin(const CSize& margin, enumVIEWMODE mode) {
    SetModeValue(mode, &CLayout::CMode::szMargin, margin);
}

CSize CItemListView::GetElementRectMargin(enumVIEWMODE mode) const {
    if (!IsMode(mode)) return CSize(0, 0);
    CSize margin = m_layout.mode[mode].szMargin;
    // Report rows span the full width, so a horizontal margin would shift them away from the
    // header's columns.
    if (mode == VIEWMODE_REPORT) margin.cx = 0;
    return margin;
}

CSize CItemListView::GetElementRectSizeAddMarign(enumVIEWMODE mode) const {
    return GetElementRectSize(mode) + GetElementRectMargin(mode);
}

void CItemListView::SetElementRowX(enumVIEWMODE mode, int rowX) {
    // 0 or less hands the number back to the width of the view.
    SetModeValue(mode, &CLayout::CMode::nRowX, rowX);
}

// At least 1, as callers divide by it. A map 250 wide with cells of 80 + 2 holds 250 / 82 = 3
// icons per row.
int CItemListView::GetElementRowX() const {
    if (m_viewMode != VIEWMODE_ICON) return 1;
    const CLayout::CMode& icon = m_layout.mode[VIEWMODE_ICON];
    if (icon.nRowX > 0) return icon.nRowX;
    return std::max<int>(1, GetMapSize().cx / PositiveStep(icon.szElement.cx + icon.szMargin.cx));
}

void CItemListView::GetElementRow(int& x, int& y) const {
    x = GetElementRowX();
    y = CeilDivide(GetElementCount(), x);
}

// Finds the grid without touching the list view, as width = elements per row and height = rows. An
// automatic vertical bar is a circular case: it narrows the client, which can raise the number of
// rows, which is what calls for the bar.
CSize CItemListView::CalcElementRowXByRect(const CSize& view, const CLayout& layout,
                                           const CItemScrollView::CLayout& scrollLayout, enumVIEWMODE mode,
                                           int count) {
    if (mode == VIEWMODE_REPORT) return CSize(1, std::max(count, 0));
    if (mode != VIEWMODE_ICON) return CSize(0, 0);
    const CLayout::CMode& icon = layout.mode[VIEWMODE_ICON];
    // With a fixed number per row the client's width has no say, so no bar needs to be tried.
    if (icon.nRowX > 0) return CSize(icon.nRowX, CeilDivide(count, icon.nRowX));
    const CSize cell(PositiveStep(icon.szElement.cx + icon.szMargin.cx),
                     PositiveStep(icon.szElement.cy + icon.szMargin.cy));
    CItemScrollView::CLayout trial = scrollLayout;
    CItemScrollView::CLayout::CBar& vertical = trial.bar[CItemScrollBar::VHMODE_V];
    // Only an automatic bar is tried both ways; a hidden or shown one is
    // what it is.
    const bool automatic = vertical.mode == CItemScrollView::SCROLLBARMODE_AUTO;
    if (automatic) vertical.mode = CItemScrollView::SCROLLBARMODE_HIDE;
    int x = 1, rows = 0;
    for (int pass = 0; pass < 2; ++pass) {
        CRect vbar, hbar, client;
        // Cells of 82 x 22 and 14 elements in a view of 250 x 100: without a bar 3 fit in a row,
        // making 5 rows or 110 pixels, too high for 100. With a bar of, say, 17 the client is 233
        // wide, 2 fit, and the result is 7 rows.
        CItemScrollView::CalcPartsRect(view, cell, trial, vbar, hbar, client);
        x = std::max<int>(1, client.Width() / cell.cx);
        rows = CeilDivide(count, x);
        // The first pass is final when the rows fit without a bar or the bar is not automatic. The
        // second pass keeps its result even if the rows would now fit.
        if (!automatic || static_cast<long long>(rows) * cell.cy <= client.Height()) break;
        vertical.mode = CItemScrollView::SCROLLBARMODE_SHOW;
    }
    return CSize(x, rows);
}

CSize CItemListView::CalcNeedMapSize() {
    const int count = GetElementCount();
    if (m_viewMode == VIEWMODE_REPORT) {
        const int width = m_activeColumnHeader ? m_activeColumnHeader->GetColumnsRect().Width() : 0;
        const CLayout::CMode& report = m_layout.mode[VIEWMODE_REPORT];
        // 50 rows at 20 + 2 need 1100 pixels. An empty report still needs the columns' width, so
        // that the header can be scrolled sideways.
        return CSize(width, ClampToInt(static_cast<long long>(count) * (report.szElement.cy + report.szMargin.cy)));
    }
    if (m_viewMode != VIEWMODE_ICON || count < 1) return CSize(0, 0);
    // Given the outer size, not the client's: the calculation takes off the bars and the blank
    // itself while it tries them.
    const CSize grid = CalcElementRowXByRect(GetSize(), m_layout, GetScrollViewLayout(), VIEWMODE_ICON, count);
    const CSize cell = m_layout.GetElementRectSizeAddMarign(VIEWMODE_ICON);
    return CSize(ClampToInt(static_cast<long long>(grid.cx) * cell.cx),
                 ClampToInt(static_cast<long long>(grid.cy) * cell.cy));
}

// Fills rects for the elements from first on, so that rects[0] belongs to element first. A part of
// the list can be placed without computing the elements before it.
void CItemListView::CalcElementArrange(CArray<CRect, CRect>& rects, int first) const {
    const CSize step = GetElementRectSizeAddMarign(m_viewMode);
    const CSize size = GetElementRectSize(m_viewMode);
    const CSize margin = GetElementRectMargin(m_viewMode);
    const int rowX = GetElementRowX();
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        const int index = first + static_cast<int>(i);
        // Half the margin goes before the element. Index 4 at 3 per row, with size 80 x 20 and
        // margin 2, is in column 1 and row 1: left 82 + 1 = 83, top 22 + 1 = 23, right 163, bottom
        // 43.
        const long long left = static_cast<long long>(index % rowX) * step.cx + margin.cx / 2;
        const long long top = static_cast<long long>(index / rowX) * step.cy + margin.cy / 2;
        rects.SetAt(i, CRect(ClampToInt(left), ClampToInt(top), ClampToInt(left + size.cx), ClampToInt(top + size.cy)));
    }
}

// Plain grid arithmetic with no look at the number of elements: the result can be negative or past
// the end, and callers that need a real element use GetNearElement.
int CItemListView::GetNearElementDirect(const CPoint& mapPoint) const {
    const CSize step = GetElementRectSizeAddMarign();
    const int rowX = GetElementRowX();
    const int row = FloorDivide(mapPoint.y, PositiveStep(step.cy));
    // The upper limit is rowX, not rowX - 1: a point to the right of the last column gives the
    // index after the row's last element. At 3 per row and a step of 82, x = 300 in row 0 gives
    // index 3.
    const int column = std::min(rowX, std::max(0, FloorDivide(mapPoint.x, PositiveStep(step.cx))));
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(row) * rowX + column, INT_MIN, INT_MAX));
}

int CItemListView::GetNearElement(const CPoint& mapPoint) const {
    const int count = GetElementCount();
    if (count == 0) return -1;
    // A point above the map, say index -3, gives the first element; one below the rows gives the
    // last.
    return std::clamp(GetNearElementDirect(mapPoint), 0, count - 1);
}

void CItemListView::OnRefreshItemsBegin() {
    const std::shared_ptr<const bool> alive = WatchLife();
    // The own header may exist while another header is followed; it is then hidden and takes no
    // room.
    const bool ownActive = m_columnHeader && m_activeColumnHeader == m_columnHeader;
    if (m_columnHeader) m_columnHeader->SetVisible(ownActive && m_layout.mode[m_viewMode].bColumnHeaderVisible);
    if (!*alive) return;
    // The client starts below the own header.
    CRect blank = GetClientBlank();
    // Back to 0 when the header is hidden, so the rows move up into its place.
    blank.top = ownActive && m_columnHeader->IsVisible() ? m_columnHeader->GetRect().Height() : 0;
    SetClientBlank(blank);
}

void CItemListView::OnRefreshItemsEnd() {
    const std::shared_ptr<const bool> alive = WatchLife();
    const CItemScrollView* view = GetScrollView();
    if (!view) return;
    if (m_columnHeader && m_activeColumnHeader == m_columnHeader && m_columnHeader->IsVisible()) {
        const CRect client = view->GetClientRect();
        const int height = m_columnHeader->GetRect().Height();
        // Placed only now, because the client's rectangle is final after the layout. With a client
        // top of 20 and a height of 20 the header runs from 0 to 20, and it has the client's
        // width, without the vertical bar.
        m_columnHeader->SetRect(CRect(client.left, client.top - height, client.right, client.top));
        if (!*alive) return;
    }
    // Done for a header shared or shown elsewhere too: its column strip follows the horizontal
    // scroll of this view.
    if (m_viewMode == VIEWMODE_REPORT && m_activeColumnHeader)
        m_activeColumnHeader->SetColumnsPositionX(GetViewofMap().left);
}

// ---- reordering drag -----------------------------------------------------------------

int CItemListView::GetReplaceInsertIndex(const CPoint& mapPoint) const {
    // -1 for an empty list, which finds no element and ends in -1 below.
    const int nearest = GetNearElement(mapPoint);
    const CItem* element = GetElement(nearest);
    if (!element) return -1;
    const CRect rect = element->GetRect();
    // The result is a gap, not an element: for element 4 from 23 to 43 the middle is 33, so y = 30
    // gives 4 (before it) and y = 40 gives 5 (after it). Past the last element it equals the
    // count.
    return mapPoint.y > (rect.top + rect.bottom) / 2 ? nearest + 1 : nearest;
}

bool CItemListView::IsReorderingDrag() const {
    const CItemsWnd* wnd = GetItemsWnd();
    // Reordering needs a dragged item that is an element of this very list view, and a list view
    // whose order may be changed.
    return wnd && IsElementRegisted(wnd->GetDraggingItem()) && OnIsOrderReplaceable();
}

void CItemListView::SetReplaceInsertIndex(int index) {
    // OnDragOver comes again and again during a drag, so an unchanged index must not cause an
    // update.
    if (index == m_replaceInsertIndex) return;
    m_replaceInsertIndex = index;
    UpdateItem(false);
}

DWORD CItemListView::OnDragOver(COleDataObject*, DWORD, const CPoint& point) {
    // -1 stands for a foreign drag as well as for a list without elements; both show no insertion
    // mark and refuse the drop.
    const int index = IsReorderingDrag() ? GetReplaceInsertIndex(ListViewPoint2MapScalePoint(point)) : -1;
    SetReplaceInsertIndex(index);
    return index < 0 ? DROPEFFECT_NONE : DROPEFFECT_MOVE;
}

void CItemListView::OnDragLeave() {
    SetReplaceInsertIndex(-1);
}

int CItemListView::OnDrop(COleDataObject*, DWORD, const CPoint& point) {
    // The mark goes first, on each path out of here. The index is therefore worked out again from
    // the drop point.
    SetReplaceInsertIndex(-1);
    if (!IsReorderingDrag()) return FALSE;
    const int index = GetReplaceInsertIndex(ListViewPoint2MapScalePoint(point));
    // The drag was this list view's own, so it counts as handled even though nothing can be moved.
    if (index < 0) return TRUE;
    CUIntArray selected;
    GetSelectedElementIndices(selected);
    // Moved by the user: the group batch reports it so.
    const CIIGroupManager::CAfterNotify notify(GetGroupManager(), true);
    // The selected elements move together, not just the one under the mouse.
    GetGroupManager()->ReplaceOrder(index, selected, true);
    return TRUE;
}

// ---- drawing -------------------------------------------------------------------------

void CItemListView::OnDrawListViewElement(CItem* element, CRDib* dib, const CRect& rcItem, const CRect& rcClip) {
    // The draw calls run application handlers that may delete the element, so it is checked after
    // each of them. OnListViewElementDrawEnd is skipped when it is gone.
    const CItemRegistryWatch elementWatch(element);
    element->OnListViewElementDrawBegin(dib, rcItem, rcClip);
    if (!elementWatch.IsAlive()) return;
    CItemListViewColumnInfoArray infos;
    GetColumnInfo(infos, m_viewMode);
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        const CItemListViewColumnInfo& info = infos.GetAt(i);
        if (!info.bVisible || info.rect.Width() <= 0) continue;
        CRect rect = info.rect;
        // Column rectangles are relative to the element. A column from 80 to 160 in a row whose
        // left edge is at -30 is drawn from 50 to 130.
        rect.OffsetRect(rcItem.TopLeft());
        CRect clip;
        // Columns scrolled out of the clip cost no draw call.
        if (!clip.IntersectRect(&rect, &rcClip)) continue;
        element->OnListViewElementDraw(dib, rect, clip, info);
        if (!elementWatch.IsAlive()) return;
    }
    element->OnListViewElementDrawEnd(dib, rcItem, rcClip);
}

// ---- columns -------------------------------------------------------------------------

void CItemListView::DetachFromActiveHeader() {
    // The pointer is cleared first and the header is not deleted: it may belong to someone else.
    CItemColumnHeader* header = std::exchange(m_activeColumnHeader, nullptr);
    if (CIIColumnHeader* module = header ? CIIColumnHeader::GetModule(header) : nullptr) module->Remove(this);
}

// Switches the header followed, null for none. Old column elements go first because their slots
// follow the old header's column numbers, and the detach comes before the new entry so that one
// header at most reports to this list view.
bool CItemListView::SetActiveColumnHeader(CItemColumnHeader* header) {
    if (header == m_activeColumnHeader) return true;
    const std::shared_ptr<const bool> alive = WatchLife();
    DeleteDynamicElementAll();
    DetachFromActiveHeader();
    m_activeColumnHeader = header;
    // The module on the header is the way its column changes get back to this list view.
    if (header) CIIColumnHeader::CreateModule(header)->Add(this);
    // The own header shows only while it is followed, and the rows take
    // the new header's columns.
    if (*alive) RequestLayout();
    return true;
}

void CItemListView::FollowHeaderColumnRect() {
    const std::shared_ptr<const bool> alive = WatchLife();
    {
        const CRegulateElementAnime still(this, false);
        // The column elements are moved to the new rectangles first; the layout then takes care of
        // the rows' width and the map.
        RefreshDynamicColumnElementRect();
        if (!*alive) return;
        if (IsCreated()) RequestLayout();
        if (!*alive) return;
    }
    // Reached after the animation scope has ended.
    if (CItemScrollView* view = GetScrollView()) view->UpdateItem(false);
}

bool CItemListView::AddColumn(const CString& name) {
    // Columns live in the active header, so list views sharing it see the change too. Without a
    // header this and the setters below return false.
    return m_activeColumnHeader && m_activeColumnHeader->AddColumn(name);
}

bool CItemListView::SetColumnWidth(const CString& name, int width) {
    return m_activeColumnHeader && m_activeColumnHeader->SetColumnWidth(name, width);
}

bool CItemListView::SetColumnTitle(const CString& name, const CString& title) {
    return m_activeColumnHeader && m_activeColumnHeader->SetColumnTitle(name, title);
}

void CItemListView::SetColumnHeight(int height) {
    if (!m_activeColumnHeader) return;
    const std::shared_ptr<const bool> alive = WatchLife();
    const CRect rect = m_activeColumnHeader->GetRect();
    // The top stays and the bottom moves.
    m_activeColumnHeader->SetRect(CRect(rect.left, rect.top, rect.right, rect.top + height));
    // The client starts below the own header: it moves with the height.
    if (*alive) RequestLayout();
}

int CItemListView::ColumnName2No(const CString& name) const {
    return m_activeColumnHeader ? m_activeColumnHeader->ColumnName2No(name) : -1;
}

CString CItemListView::ColumnNo2Name(int number) const {
    return m_activeColumnHeader ? m_activeColumnHeader->ColumnNo2Name(number) : CString();
}

void CItemListView::SetColumnSetting(const CString& name, const CColumnSetting& setting) {
    // Replaces the record for both modes, so rectangles set earlier through SetColumnElementRect
    // are lost.
    m_columnSettings.SetAt(name, setting);
}

void CItemListView::SetColumnElementRect(const CString& name, enumVIEWMODE mode, const CRect& rect) {
    if (!IsMode(mode)) return;
    // The index operator adds an entry for an unknown name, so a rectangle may be set before the
    // column exists.
    CColumnSetting& setting = m_columnSettings[name];
    setting.rect[mode] = rect;
}

bool CItemListView::GetElementColumnRect(const CString& name, enumVIEWMODE mode, CRect& rect) const {
    CColumnSetting setting;
    // On failure rect is left as the caller had it, which GetColumnInfo relies on.
    if (!IsMode(mode) || !m_columnSettings.Lookup(name, setting)) return false;
    rect = setting.rect[mode];
    return true;
}

bool CItemListView::GetColumnInfo(const CString& name, CItemListViewColumnInfo& info, enumVIEWMODE mode) const {
    CItemColumnHeader::CColumnInfo column;
    // Fails before info is written, so the caller's record is untouched for an unknown column.
    if (!m_activeColumnHeader || !IsMode(mode) || !m_activeColumnHeader->GetColumnInfo(name, column)) return false;
    info.nNumber = column.nNumber;
    info.strName = name;
    if (mode == VIEWMODE_REPORT) {
        // Inside the header's column strip, which follows the horizontal
        // scroll: element columns line up with the header's.
        info.bVisible = (column.nFlags & CItemColumnHeader::COLUMNFLAG_VISIBLE) != 0;
        info.rect = CRect(column.rect.left, column.rect.top, column.rect.right, GetElementRectSize(VIEWMODE_REPORT).cy);
        return true;
    }
    CRect rect(0, 0, 0, 0);
    // The result is ignored on purpose: a column without a setting keeps the empty rectangle and
    // so comes out as not visible in icon mode.
    GetElementColumnRect(name, VIEWMODE_ICON, rect);
    info.rect = rect;
    info.bVisible = !rect.IsRectEmpty();
    return true;
}

void CItemListView::GetColumnInfo(CItemListViewColumnInfoArray& infos, enumVIEWMODE mode) const {
    infos.RemoveAll();
    if (!m_activeColumnHeader) return;
    CStringArray names;
    m_activeColumnHeader->GetAllColumnName(names);
    // The second argument is the grow-by size: the array is empty but takes its room in one step.
    infos.SetSize(0, names.GetSize());
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CItemListViewColumnInfo info;
        if (GetColumnInfo(names.GetAt(i), info, mode)) infos.Add(info);
    }
}

bool CItemListView::GetColumnInfoByPoint(const CPoint& point, CItemListViewColumnInfo& info, enumVIEWMODE mode) const {
    CItemListViewColumnInfoArray infos;
    GetColumnInfo(infos, mode);
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        // The point is compared with column rectangles, so it has to be relative to the same
        // origin. Where rectangles overlap, the first column in the header's list wins.
        if (!infos[i].bVisible || !infos[i].rect.PtInRect(point)) continue;
        info = infos[i];
        return true;
    }
    return false;
}

// ---- dynamic column elements ---------------------------------------------------------

void CItemListView::OnListViewCreatedDynamicElement(const CItemPtrArray& created) {
    for (INT_PTR i = 0; i < created.GetSize(); ++i) {
        CItem* dynamicElement = created.GetAt(i);
        // The parent of a dynamic element is the row element it was made for. The module remembers
        // it and holds the column elements that are made later.
        new CIIDynamicElement(dynamicElement, dynamicElement->GetParentItem(), this);
    }
}

void CItemListView::GetDynamicColumnInfo(CItemListViewColumnInfoArray& infos) {
    GetColumnInfo(infos, m_viewMode);
    // The handler gets the finished list before it is used. It may also delete the list view, so
    // callers check the life flag after this method.
    OnDynamicColumnInfo(infos);
}

namespace {

// A dynamic element that a handler may delete while others are worked on.
struct CWatchedDynamicElement {
    CItem* item;
    CItemRegistryWatch watch;
    CItemListView::CIIDynamicElement* Module() const {
        // The registry is asked before the item is touched. Null means that the element is gone or
        // has no module, and callers skip it.
        return watch.IsAlive() ? CItemListView::CIIDynamicElement::GetModule(item) : nullptr;
    }
};

// Each pointer is paired with a watch at once, while the elements are known to exist; a watch set
// later could not tell whether its item had gone in between.
std::vector<CWatchedDynamicElement> DynamicElementsOf(const CItemListViewBase& listView) {
    CItemPtrArray all;
    listView.GetDynamicElementAll(all);
    std::vector<CWatchedDynamicElement> watched;
    watched.reserve(static_cast<size_t>(all.GetSize()));
    for (INT_PTR i = 0; i < all.GetSize(); ++i) watched.push_back({all.GetAt(i), CItemRegistryWatch(all.GetAt(i))});
    return watched;
}

}  // namespace

void CItemListView::OnListViewCreatedDynamicElementAfter(const CRect& clip) {
    const std::shared_ptr<const bool> alive = WatchLife();
    const CRegulateElementAnime still(this, false);
    CItemListViewColumnInfoArray infos;
    GetDynamicColumnInfo(infos);
    if (!*alive) return;
    CItemPtrArray created;
    for (const CWatchedDynamicElement& dynamicElement : DynamicElementsOf(*this)) {
        // Those deleted by an earlier creation's handler are skipped.
        CIIDynamicElement* module = dynamicElement.Module();
        // False means the list view itself was destroyed, so nothing of it may be touched any
        // more, not even to report.
        if (module && !CreateColumnElements(module, infos, clip, created)) return;
    }
    // One report for the whole run, after the column elements of the rows were made and placed.
    if (created.GetSize() > 0) OnListViewCreatedDynamicColumnElement(created);
}

// Makes the missing column elements of one row, as far as they show in the clip. False only when
// the list view was destroyed; a row outside the clip or a dynamic element deleted on the way
// gives true, and the caller goes on with the next.
bool CItemListView::CreateColumnElements(CIIDynamicElement* module, const CItemListViewColumnInfoArray& infos,
                                         const CRect& clip, CItemPtrArray& created) {
    const std::shared_ptr<const bool> alive = WatchLife();
    // The array only grows here, with empty slots for the new columns; existing entries keep their
    // place.
    if (module->m_columnElements.GetSize() < infos.GetSize()) module->m_columnElements.SetSize(infos.GetSize());
    CItem* element = module->m_element;
    CRect visible;
    if (!visible.IntersectRect(&element->GetRect(), &clip)) return true;
    // From map to element coordinates, in which the column rectangles are given: a row from 100 to
    // 120 under a clip starting at 110 is visible from 10 to 20.
    visible.OffsetRect(-element->GetRect().TopLeft());
    CItem* dynamicElement = module->GetItem();
    const CItemRegistryWatch dynamicWatch(dynamicElement);
    bool made = false;
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        const CItemListViewColumnInfo& info = infos.GetAt(i);
        const INT_PTR slot = info.nNumber;
        if (!info.bVisible || slot < 0 || slot >= module->m_columnElements.GetSize()) continue;
        // A column already made is kept. One outside the visible part is left out until a later
        // call finds it inside the clip.
        if (module->m_columnElements.GetAt(slot) || !Intersects(info.rect, visible)) continue;
        CItem* column = NewDynamicColumnElement(element, info.strName);
        if (!column) continue;
        // Entered before Create: if a handler deletes the dynamic element meanwhile, its module
        // finds the column element here and deletes it as well.
        module->m_columnElements.SetAt(slot, column);
        // GetColumnNameFromDynamicColumnElement and the search by name read the column from here.
        column->SetName(info.strName);
        column->SetAcceptMouseEvent(false);
        column->Create(dynamicElement);
        if (!*alive) return false;
        if (!dynamicWatch.IsAlive()) return true;
        created.Add(column);
        made = true;
    }
    // Placed once after the loop; this covers the new column elements and those made earlier.
    if (made) PlaceColumnElements(module, infos);
    return *alive;
}

void CItemListView::PlaceColumnElements(CIIDynamicElement* module, const CItemListViewColumnInfoArray& infos) {
    const CItemRegistryWatch dynamicWatch(module->GetItem());
    const bool anime = GetProperties().IsAnimeAnyEdge();
    const INT_PTR slots = std::min(module->m_columnElements.GetSize(), infos.GetSize());
    for (INT_PTR i = slots - 1; i >= 0; --i) {
        CItem* column = module->m_columnElements.GetAt(i);
        if (!column) continue;
        const CItemListViewColumnInfo& info = infos.GetAt(i);
        // A column element just made still has an empty rectangle. It is put straight into place,
        // since sliding makes sense only from a place where it could be seen.
        const bool wasShown = column->IsVisible() && !column->GetRect().IsRectEmpty();
        column->SetVisible(info.bVisible);
        if (!dynamicWatch.IsAlive()) return;
        // A hidden column keeps its old rectangle.
        if (!info.bVisible) continue;
        if (anime && wasShown && !info.rect.IsRectEmpty())
            column->Move(kMoveTime, info.rect, 1.0);
        else
            column->SetRect(info.rect);
        if (!dynamicWatch.IsAlive()) return;
    }
}

void CItemListView::RefreshDynamicColumnElementRect() {
    const std::shared_ptr<const bool> alive = WatchLife();
    RefreshDeleteDynamicElement();
    if (!*alive) return;
    CItemListViewColumnInfoArray infos;
    GetDynamicColumnInfo(infos);
    if (!*alive) return;
    for (const CWatchedDynamicElement& dynamicElement : DynamicElementsOf(*this)) {
        // The module is looked up just before use, as placing one row's columns can run handlers
        // that delete another's dynamic element.
        if (CIIDynamicElement* module = dynamicElement.Module()) PlaceColumnElements(module, infos);
        if (!*alive) return;
    }
}

// Slot i receives the element that was in slot order[i]: with order 2, 0, 1 the slots A, B, C
// become C, A, B.
void CItemListView::RefreshDynamicColumnElementOrder(const CUIntArray& order) {
    for (const CWatchedDynamicElement& dynamicElement : DynamicElementsOf(*this)) {
        CIIDynamicElement* module = dynamicElement.Module();
        if (!module) continue;
        CItemPtrArray& slots = module->m_columnElements;
        // The old order is needed in full, because the slots are overwritten in place.
        const std::vector<CItem*> before = Snapshot(slots);
        for (INT_PTR i = 0; i < order.GetSize() && i < slots.GetSize(); ++i) {
            const size_t from = order.GetAt(i);
            // An order entry beyond the old slots names a column with no element yet; its slot is
            // left empty, to be filled by CreateColumnElements.
            slots.SetAt(i, from < before.size() ? before[from] : nullptr);
        }
    }
}

// ---- statics -------------------------------------------------------------------------

namespace {

CItemListView::CIIDynamicElement* DynamicModuleOfColumnElement(const CItem* columnElement) {
    const CItem* dynamicElement = columnElement ? columnElement->GetParentItem() : nullptr;
    auto* module = dynamicElement ? CItemListView::CIIDynamicElement::GetModule(dynamicElement) : nullptr;
    // Only a child the module made counts: any other child of a dynamic
    // element (or any other item) is not a column element.
    if (!module || module->GetColumnElements().GetIndex(columnElement) < 0) return nullptr;
    return module;
}

}  // namespace

CItemListView* CItemListView::GetListViewFromDynamicColumnElement(const CItem* columnElement) {
    const CIIDynamicElement* module = DynamicModuleOfColumnElement(columnElement);
    if (!module) return nullptr;
    // Null also when the row belongs to a list view that is not a CItemListView.
    return dynamic_cast<CItemListView*>(GetListView(module->GetElement()));
}

CString CItemListView::GetColumnNameFromDynamicColumnElement(const CItem* columnElement) {
    // Just the item's name: unlike its neighbours this does not check that the item is a column
    // element.
    return columnElement ? columnElement->GetName() : CString();
}

int CItemListView::GetElementNoFromDynamicColumnElement(const CItem* columnElement) {
    // This check also proves that the module exists, so the next line may use it without asking.
    if (!GetListViewFromDynamicColumnElement(columnElement)) return -1;
    return GetElementIndex(DynamicModuleOfColumnElement(columnElement)->GetElement());
}

bool CItemListView::GetColumnInfoFromDynamicColumnElement(const CItem* columnElement, CItemListViewColumnInfo& info,
                                                          enumVIEWMODE mode) {
    const CItemListView* listView = GetListViewFromDynamicColumnElement(columnElement);
    // Looked up by name in the active header, for the mode asked for, which need not be the one
    // shown.
    return listView && listView->GetColumnInfo(columnElement->GetName(), info, mode);
}

CItem* CItemListView::GetDynamicColumnElementFromDynamicElement(const CItem* dynamicElement, const CString& name) {
    const CIIDynamicElement* module = dynamicElement ? CIIDynamicElement::GetModule(dynamicElement) : nullptr;
    if (!module) return nullptr;
    const CItemPtrArray& slots = module->GetColumnElements();
    for (INT_PTR i = 0; i < slots.GetSize(); ++i) {
        // Empty slots belong to columns whose element has not been made, so null can mean that the
        // column exists but was not yet in view.
        if (slots.GetAt(i) && slots.GetAt(i)->GetName() == name) return slots.GetAt(i);
    }
    return nullptr;
}

CItem* CItemListView::GetDynamicElementFromDynamicColumnElement(const CItem* columnElement) {
    // The parent of whatever item is given, with no check that it is a dynamic element.
    return columnElement ? columnElement->GetParentItem() : nullptr;
}
