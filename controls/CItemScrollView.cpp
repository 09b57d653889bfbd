// Map of this file: records and the notify scope; the bar, map and client
// modules; the map drags; the view (composition, layout, setters).
#include "controls/CItemScrollView.h"

#include "core/CItemRegistryWatch.h"
#include "host/CMouseState.h"
#include "platform/CRRect.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Lets a drag run in any direction: the corners (50,40) and (10,60) give the rectangle
// (10,40,50,60).
CRect NormalizedRect(const CPoint& a, const CPoint& b) {
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace

// ---- records -----------------------------------------------------------------------

void CItemScrollView::CLayout::SetDefault() {
    rcMargin.SetRectEmpty();
    rcClientBlank.SetRectEmpty();
    bar[0] = CBar();
    bar[1] = CBar();
}

bool CItemScrollView::CLayout::operator==(const CLayout& other) const {
    // SetLayout ignores a layout that compares equal, so a field added to CBar has to be compared
    // here too.
    const auto same = [](const CBar& a, const CBar& b) { return a.nWH == b.nWH && a.mode == b.mode; };
    return rcMargin == other.rcMargin && rcClientBlank == other.rcClientBlank && same(bar[0], other.bar[0]) &&
           same(bar[1], other.bar[1]);
}

// ---- notify scope ------------------------------------------------------------------

CItemScrollView::CNotifyScope::CNotifyScope(CItemScrollView* view)
    : m_view(view), m_mapSize(view->GetMapSize()), m_viewOfMap(view->GetViewofMap()) {
    // Map size and view were recorded by the initializer list, before anything inside the scope
    // could change them.
    ++m_view->m_notifyDepth;
}

CItemScrollView::CNotifyScope::~CNotifyScope() {
    // Inner scopes only count down; the outermost one compares with its own record, so several
    // moves in between become one report.
    if (--m_view->m_notifyDepth != 0) return;
    const CItemRegistryWatch watch(m_view);
    if (m_view->GetMapSize() != m_mapSize) {
        m_view->OnScrollViewMapSizeChanged();
        if (!watch.IsAlive()) return;
    }
    // Read after the size callback, so it includes whatever that callback changed. The flag passed
    // on is true when the visible extent changed, false when the view merely scrolled.
    const CRect now = m_view->GetViewofMap();
    if (now != m_viewOfMap) m_view->OnScrollViewChangedView(now.Size() != m_viewOfMap.Size());
}

// ---- modules -----------------------------------------------------------------------

void CItemScrollView::CIIScrollBar::OnScrollBarPositionChanged(bool) {
    auto* view = dynamic_cast<CItemScrollView*>(GetItem()->GetParentItem());
    if (!view) return;
    // The bar has moved but the map has not, so the scope still records the old view and finds the
    // difference once the map is placed.
    CNotifyScope scope(view);
    view->ProcMapItemSetRect();
}

CItemScrollView::CIIScrollViewMap::CIIScrollViewMap(CItem* item) : CItemHookModule(item) {
    // A map drag needs the capture, so that moves and the release outside the map still arrive
    // here.
    item->SetLButtonDownMouseCapture(true);
}

void CItemScrollView::CIIScrollViewMap::OnChangedRect() {
    CItemScrollView* view = GetScrollViewByMap(GetItem());
    // The view's own placement of the map needs no new layout; any other
    // change (the map's size, or someone else moving it) does.
    if (view && !view->m_placingMap) view->RefreshItems();
}

void CItemScrollView::CIIScrollViewMap::OnLButtonDown(UINT, CPoint point) {
    if (CItemScrollView* view = GetScrollViewByMap(GetItem())) view->BeginMapDrag(point);
}

void CItemScrollView::CIIScrollViewMap::OnMouseMove(UINT, CPoint point, CItem*) {
    if (CItemScrollView* view = GetScrollViewByMap(GetItem())) view->MoveMapDrag(point);
}

void CItemScrollView::CIIScrollViewMap::OnLButtonUp(UINT, CPoint) {
    if (CItemScrollView* view = GetScrollViewByMap(GetItem())) view->EndMapDrag();
}

// Ends a drag whose capture is lost without a release. When it follows a release, the drag is
// already gone and EndMapDrag has nothing left to do.
void CItemScrollView::CIIScrollViewMap::OnCaptureChanged() {
    if (CItemScrollView* view = GetScrollViewByMap(GetItem())) view->EndMapDrag();
}

CItemScrollView::CIIScrollViewClientItem::CIIScrollViewClientItem(CItem* item) : CItemHookModule(item) {
    item->SetDropTarget(true);
    item->SetReceiveChildDragDropEvent(true);
}

void CItemScrollView::CIIScrollViewClientItem::SetDragOverMoveValue(int x, int y) {
    // A negative step would turn the direction round and scroll away from the edge under the
    // pointer, so it counts as 0.
    m_moveX = std::max(x, 0);
    m_moveY = std::max(y, 0);
}

void CItemScrollView::CIIScrollViewClientItem::OnDragPeriodic(COleDataObject*) {
    CItem* client = GetItem();
    auto* view = dynamic_cast<CItemScrollView*>(client->GetParentItem());
    if (!view) return;
    // The mouse position is turned into client coordinates, the ones in which the edge areas are
    // measured.
    const CPoint point = client->GetNowCMouseState().m_point - client->GetPositionBaseScale();
    const CRRect::SIDE sides = CRRect::SideAreaCheck(CRect(CPoint(0, 0), client->GetSize()),
                                                     CRect(m_sideLeft, m_sideTop, m_sideRight, m_sideBottom), point);
    // With both move values at 10, a pointer in the left and top areas gives (-10, -10). If
    // opposite sides are both reported, their steps cancel out.
    CSize distance(0, 0);
    if (sides & CRRect::SIDE_LEFT) distance.cx -= m_moveX;
    if (sides & CRRect::SIDE_RIGHT) distance.cx += m_moveX;
    if (sides & CRRect::SIDE_TOP) distance.cy -= m_moveY;
    if (sides & CRRect::SIDE_BOTTOM) distance.cy += m_moveY;
    // Makes one view report out of the moves of both bars.
    CNotifyScope scope(view);
    view->ScrollBy(distance);
}

// ---- map drags ---------------------------------------------------------------------

CItemScrollView::CMapDragExtentSelect::CMapDragExtentSelect(CItemScrollView* view, const CPoint& start)
    : CMapDragBase(view, start), m_extentSelect(view->NewExtentSelect()) {
    m_lastAutoScroll.Restart();
    // Update has to run while the pointer rests outside the client too, when no mouse move arrives
    // to keep the scrolling going.
    SetTimer(50, 0);
}

CItemScrollView::CMapDragExtentSelect::~CMapDragExtentSelect() {
    SetTimer(0, 0);
    delete m_extentSelect;  // the band leaves the map
}

void CItemScrollView::CMapDragExtentSelect::OnDragBegin() {
    CItemScrollView* view = GetView();
    // NewExtentSelect may return null; the drag then runs on without a band, and Update returns at
    // once.
    if (!m_extentSelect || !view->GetMap() || !m_extentSelect->Create(view->GetMap())) return;
    // The band is a child of the map, so its rectangle is in map coordinates and it scrolls along
    // with the map.
    m_extentSelect->SetRect(CRect(GetStartPoint(), CSize(0, 0)));
    view->OnScrollViewExtentSelectItemCreated();
}

// The point is not used: Update may scroll the map first and needs the pointer relative to the
// map's new place.
void CItemScrollView::CMapDragExtentSelect::OnDragMouseMove(const CPoint&) {
    Update();
}

void CItemScrollView::CMapDragExtentSelect::OnTimer() {
    // The drag may end (and be released by the view) inside the update.
    const std::shared_ptr<CMapDragBase> self = shared_from_this();
    Update();
}

// Returns false only when the view did not survive the scrolling; having nothing to scroll, or
// being too early, counts as success.
bool CItemScrollView::CMapDragExtentSelect::AutoScroll() {
    CItemScrollView* view = GetView();
    // Mouse moves call this as well as the timer; without the limit, moving the mouse would speed
    // up the scrolling.
    if (m_lastAutoScroll.GetPassTime() < 100) return true;
    const CPoint mouse = view->GetNowCMouseState().m_point;
    const CRect client = view->GetClientCItem()->GetRectBaseScale();
    CSize distance(0, 0);
    // Half the distance beyond the edge, so the scrolling gets faster farther out: 30 pixels to
    // the left give -15, while a single pixel gives 0.
    if (mouse.x < client.left) distance.cx = -((client.left - mouse.x) / 2);
    if (mouse.x > client.right) distance.cx = (mouse.x - client.right) / 2;
    if (mouse.y < client.top) distance.cy = -((client.top - mouse.y) / 2);
    if (mouse.y > client.bottom) distance.cy = (mouse.y - client.bottom) / 2;
    m_lastAutoScroll.Restart();
    if (distance == CSize(0, 0)) return true;
    const CItemRegistryWatch watch(view);
    CNotifyScope scope(view);
    view->ScrollBy(distance);
    return watch.IsAlive();
}

void CItemScrollView::CMapDragExtentSelect::Update() {
    CItemScrollView* view = GetView();
    if (!m_extentSelect || !m_extentSelect->IsCreated() || !view->GetMap()) return;
    const CItemRegistryWatch watch(view);
    // The scope in AutoScroll reports as it closes, after the return value was formed, so a true
    // result does not prove that the view still exists. This watch is asked before the band, which
    // a callback may have destroyed.
    if (!AutoScroll() || !watch.IsAlive() || !m_extentSelect->IsCreated()) return;
    // Taken after the scrolling, since that moved the map. The start point stays fixed on the map,
    // so the band grows while the pointer rests.
    const CPoint pointer = view->GetNowCMouseState().m_point - view->GetMap()->GetPositionBaseScale();
    const CRect band = NormalizedRect(GetStartPoint(), pointer);
    // A timer tick with pointer and map at rest stops here and reports no change.
    if (band == m_extentSelect->GetRect()) return;
    m_extentSelect->SetRect(band);
    if (watch.IsAlive()) view->OnScrollViewExtentSelectChanged();
}

void CItemScrollView::BeginMapDrag(const CPoint& start) {
    // The old drag is released before the new one is made, so its band is gone by then; a single
    // reset would create the new drag first.
    m_mapDrag.reset();
    m_mapDrag.reset(NewMapDrag(start));
    // The copy keeps the drag alive if a callback ends it. OnDragBegin is called only now because
    // shared_from_this works only once a shared_ptr owns the object.
    const std::shared_ptr<CMapDragBase> drag = m_mapDrag;
    if (drag) drag->OnDragBegin();
}

void CItemScrollView::MoveMapDrag(const CPoint& point) {
    const std::shared_ptr<CMapDragBase> drag = m_mapDrag;
    if (drag) drag->OnDragMouseMove(point);
}

void CItemScrollView::EndMapDrag() {
    m_mapDrag.reset();  // a callback of the drag under way keeps it until it returns
}

CItemScrollView::CMapDragBase* CItemScrollView::NewMapDrag(const CPoint& start) {
    switch (m_property.GetMapDragKind()) {
        case CProperty::MAPDRAG_EXTENTSELECT:
            return new CMapDragExtentSelect(this, start);
        case CProperty::MAPDRAG_MAPSCROLL:
            return new CMapDragMapScroll(this, start);
    }
    // Any other kind means that a press starts no drag; BeginMapDrag, MoveMapDrag and
    // GetExtentSelect accept the empty pointer.
    return nullptr;
}

CItem* CItemScrollView::GetExtentSelect() const {
    // Null without a drag and for a drag of another kind, so the callers need not ask which kind
    // is running.
    const auto* band = dynamic_cast<const CMapDragExtentSelect*>(m_mapDrag.get());
    CItem* item = band ? band->GetExtentSelect() : nullptr;
    return item && item->IsCreated() ? item : nullptr;
}

bool CItemScrollView::GetExtentSelectRect(CRect& rect) const {
    const CItem* item = GetExtentSelect();
    // The caller's rectangle stays as it was when there is no band.
    if (!item) return false;
    rect = item->GetRect();
    return true;
}

// ---- composition -------------------------------------------------------------------

CItemScrollView::~CItemScrollView() {
    // The whole tree goes first, so that no child is deleted while created.
    Destroy();
    delete m_rightBottom;
    // The drag goes before the map, because its band was created as a child of the map.
    m_mapDrag.reset();
    delete m_map;
    delete m_client;
    delete m_vbar;
    delete m_hbar;
}

CItem* CItemScrollView::NewMap() {
    return new CItem;
}

CItem* CItemScrollView::NewClientItem() {
    return new CItem;
}

// The default bar is the same for both modes; OnCreateEnd sets the mode on whatever an override
// returns.
CItemScrollBar* CItemScrollView::NewScrollBar(VHMODE) {
    return new CItemScrollBar;
}

CItem* CItemScrollView::NewExtentSelect() {
    return new CItem;
}

CItem* CItemScrollView::NewRightBottomItem() {
    return new CItem;
}

// A view created again after its destruction takes the children it made the
// first time: they were destroyed with it, not deleted.
void CItemScrollView::OnCreateEnd() {
    const CItemRegistryWatch watch(this);
    for (const VHMODE mode : {CItemScrollBar::VHMODE_V, CItemScrollBar::VHMODE_H}) {
        CItemScrollBar*& bar = mode == CItemScrollBar::VHMODE_V ? m_vbar : m_hbar;
        // The mode and the module are given only to a new bar; a kept one still has them. Where
        // NewScrollBar returned null, the view goes on without that bar and asks again at the next
        // creation.
        if (!bar) {
            bar = NewScrollBar(mode);
            if (!bar) continue;
            bar->SetMode(mode);
            CIIScrollBar::CreateModule(bar);
        }
        bar->Create(this);
    }
    if (!m_client) {
        m_client = NewClientItem();
        if (m_client) CIIScrollViewClientItem::CreateModule(m_client);
    }
    if (m_client) m_client->Create(this);
    if (!m_map) {
        m_map = NewMap();
        if (m_map) CIIScrollViewMap::CreateModule(m_map);
    }
    // The parent is the client, not the view: GetScrollViewByMap relies on this when it goes up
    // two levels.
    if (m_map && m_client) m_map->Create(m_client);
    if (!m_rightBottom) m_rightBottom = NewRightBottomItem();
    if (m_rightBottom) m_rightBottom->Create(this);
    // A press anywhere in the view gives it the keyboard focus, and with it
    // the wheel, which it passes to the vertical bar first.
    SetFocusRight(true);
    // Creating the children can run callbacks that delete the view.
    if (watch.IsAlive()) RefreshItems();
}

void CItemScrollView::OnChangedRect() {
    CItem::OnChangedRect();
    RefreshItems();
}

CItemScrollView* CItemScrollView::GetScrollViewByMap(const CItem* map) {
    const CItem* client = map ? map->GetParentItem() : nullptr;
    return client ? dynamic_cast<CItemScrollView*>(client->GetParentItem()) : nullptr;
}

// ---- layout ------------------------------------------------------------------------

CSize CItemScrollView::CalcJustScrollViewSize(const CSize& map, const CLayout& layout) {
    const CRect& margin = layout.rcMargin;
    const CRect& blank = layout.rcClientBlank;
    // The reverse of CalcPartsRect: the view size whose client just holds the map. A map of 200 x
    // 100 with margins of 1 and a vertical bar of 18 in SHOW mode needs 220 x 102. A bar in AUTO
    // mode adds nothing, as it is not wanted when the map fits.
    CSize size(map.cx + margin.left + margin.right + blank.left + blank.right,
               map.cy + margin.top + margin.bottom + blank.top + blank.bottom);
    if (layout.bar[CItemScrollBar::VHMODE_V].mode == SCROLLBARMODE_SHOW) size.cx += layout.bar[CItemScrollBar::VHMODE_V].nWH;
    if (layout.bar[CItemScrollBar::VHMODE_H].mode == SCROLLBARMODE_SHOW) size.cy += layout.bar[CItemScrollBar::VHMODE_H].nWH;
    return size;
}

void CItemScrollView::CalcPartsRect(const CSize& view, const CSize& map, const CLayout& layout, CRect& vbar,
                                    CRect& hbar, CRect& client) {
    const CRect& margin = layout.rcMargin;
    const CRect& blank = layout.rcClientBlank;
    const CLayout::CBar& v = layout.bar[CItemScrollBar::VHMODE_V];
    const CLayout::CBar& h = layout.bar[CItemScrollBar::VHMODE_H];
    const int right = view.cx - margin.right;
    const int bottom = view.cy - margin.bottom;
    // The client starts with all the room inside margin and blank; each bar shown then takes its
    // width from the right or the bottom.
    client.SetRect(margin.left + blank.left, margin.top + blank.top, right - blank.right, bottom - blank.bottom);
    const auto wanted = [](const CLayout::CBar& bar, int mapExtent, int clientExtent) {
        // A map exactly as large as the client needs no bar in AUTO mode.
        return bar.mode == SCROLLBARMODE_SHOW || (bar.mode == SCROLLBARMODE_AUTO && mapExtent > clientExtent);
    };
    bool vShown = false, hShown = false;
    const auto testVertical = [&] {
        if (vShown || !wanted(v, map.cy, client.Height())) return;
        vShown = true;
        client.right -= v.nWH;
    };
    const auto testHorizontal = [&] {
        if (hShown || !wanted(h, map.cx, client.Width())) return;
        hShown = true;
        client.bottom -= h.nWH;
    };
    // The second pass: a horizontal bar can take the room the vertical one
    // needed, and the other way round.
    testVertical();
    testHorizontal();
    // Example with a 100 x 100 view, a 120 x 95 map and AUTO bars of 18: the first vertical test
    // passes over 95 against 100, the horizontal bar then cuts the height to 82, and now 95 no
    // longer fits. Each bar is added at most once, so two passes are enough.
    testVertical();
    testHorizontal();
    // The bars lie against the margin, so the client blank separates them from the map.
    vbar = vShown ? CRect(right - v.nWH, margin.top, right, bottom) : CRect(0, 0, 0, 0);
    hbar = hShown ? CRect(margin.left, bottom - h.nWH, right, bottom) : CRect(0, 0, 0, 0);
    // Each bar gives up the corner where they would overlap; RefreshItems puts the corner item
    // there.
    if (vShown && hShown) {
        vbar.bottom -= h.nWH;
        hbar.right -= v.nWH;
    }
    // Margins and bars can leave less than nothing; without this, negative extents would reach the
    // bars as page sizes.
    if (client.IsRectEmpty()) client.SetRect(0, 0, 0, 0);
}

void CItemScrollView::PlaceBar(CItemScrollBar* bar, const CRect& rect, int mapExtent, int clientExtent) {
    if (!bar) return;
    bar->SetVisible(!rect.IsRectEmpty());
    bar->SetRect(rect);
    // A hidden bar gets its range too, because ProcMapItemSetRect takes the map's position from
    // it. A map of 500 in a client of 200 gives 0..300.
    bar->SetPnSr(mapExtent, clientExtent);
    int min = 0, max = 0;
    bar->GetScrollRange(min, max);
    // With a single possible position there is nothing to operate, so a bar kept visible by SHOW
    // mode is disabled.
    bar->SetEnable(min != max);
}

void CItemScrollView::RefreshItems() {
    if (!IsCreated() || !m_client || !m_map) return;
    const CItemRegistryWatch watch(this);
    CNotifyScope scope(this);
    CRect vbar, hbar, client;
    const CSize map = GetMapSize();
    CalcPartsRect(GetSize(), map, m_layout, vbar, hbar, client);
    // A new range can shift the bar's position, which reports to CIIScrollBar and places the map
    // while the client still has its old size; the call at the end puts that right. The callbacks
    // involved are why the watch is asked after each bar.
    PlaceBar(m_hbar, hbar, map.cx, client.Width());
    if (!watch.IsAlive()) return;
    PlaceBar(m_vbar, vbar, map.cy, client.Height());
    if (!watch.IsAlive()) return;
    m_client->SetRect(client);
    if (m_rightBottom) {
        const bool corner = !vbar.IsRectEmpty() && !hbar.IsRectEmpty();
        m_rightBottom->SetVisible(corner);
        // With a 100 x 100 view and two bars of 18, the corner is (82,82,100,100).
        m_rightBottom->SetRect(CRect(vbar.left, vbar.bottom, vbar.right, hbar.bottom));
    }
    if (watch.IsAlive()) ProcMapItemSetRect();
}

void CItemScrollView::ProcMapItemSetRect() {
    if (!m_map || !m_client) return;
    const CSize map = GetMapSize();
    const CSize client = m_client->GetSize();
    // Scrolling forward moves the map back: a bar at 30 puts the map's left edge at -30 in the
    // client.
    CPoint at(m_hbar ? -m_hbar->GetScrollPos() : 0, m_vbar ? -m_vbar->GetScrollPos() : 0);
    if (m_property.IsCenterMap()) {
        // Each direction is centred on its own, and only where the map is smaller: 120 in a client
        // of 200 starts at 40.
        if (map.cx < client.cx) at.x = (client.cx - map.cx) / 2;
        if (map.cy < client.cy) at.y = (client.cy - map.cy) / 2;
    }
    const CRect placed(at, map);
    m_placingMap = true;
    const CItemRegistryWatch watch(this);
    {
        // A move of a map that covers the client both before and after
        // copies the pixels it already has and draws only the strip it uncovers.
        CRect area;
        const bool byCopy = IsScrollByCopyPossible(placed, area);
        // The scope has to enclose the SetRect below, and its offset must be computed before it,
        // while the map still reports its old place. A null window stands for an ordinary redraw.
        CItemsWnd::CScrollAreaScope scroll(byCopy ? GetItemsWnd() : nullptr, area,
                                           placed.TopLeft() - m_map->GetRect().TopLeft());
        m_map->SetRect(placed);
    }
    // SetRect can run callbacks that delete the view, and then there is no flag left to clear.
    if (watch.IsAlive()) m_placingMap = false;
}

bool CItemScrollView::IsScrollByCopyPossible(const CRect& placed, CRect& area) const {
    if (!m_scrollByCopy || !GetItemsWnd()) return false;
    const CRect& now = m_map->GetRect();
    // Copying suits a pure move; a resized map must be drawn anew, and an unmoved one needs
    // nothing.
    if (now.Size() != placed.Size() || now.TopLeft() == placed.TopLeft()) return false;
    // The client must show nothing but the map: no background of its own
    // around it, no other child, and a class that draws nothing over it.
    const CRect client(CPoint(0, 0), m_client->GetSize());
    CRect covered;
    // The map must fill the client before and after the move; otherwise some of the pixels copied
    // or uncovered would not be the map's.
    if (!covered.IntersectRect(now, client) || covered != client) return false;
    if (!covered.IntersectRect(placed, client) || covered != client) return false;
    // A derived client class could draw something of its own that must not move with the map,
    // hence the test for the exact class.
    if (m_client->GetChildItems().GetSize() != 1 || typeid(*m_client) != typeid(CItem)) return false;
    if (!m_map->IsDrawn() || m_map->IsAlwaysTransparent() || m_client->IsAlwaysTransparent()) return false;
    // The refusals above leave area unset, which does no harm as the caller then passes no window.
    if (!m_client->GetValidateRect(area)) return false;
    // Nothing above the client may reach into the area.
    for (const CItem* item = m_client; const CItem* parent = item->GetParentItem(); item = parent) {
        const CItemPtrArray& siblings = parent->GetChildItems();
        const CPoint origin = parent->GetPositionBaseScale();
        // Later siblings lie above earlier ones, so the search starts behind the item; an index of
        // -1 gives i = 0 and ends the loop at once. Going up through the parents also covers items
        // that lie above the whole view.
        for (INT_PTR i = siblings.GetIndex(item) + 1; i > 0 && i < siblings.GetSize(); ++i) {
            const CItem* above = siblings[i];
            if (!above->IsDrawn()) continue;
            CRect rect = above->GetRect();
            // Siblings are placed relative to their parent, so they are shifted into the base
            // coordinates in which area is compared.
            rect.OffsetRect(origin);
            if (covered.IntersectRect(rect, area)) return false;
        }
    }
    return true;
}

void CItemScrollView::ScrollBy(const CSize& distance) {
    // Read once, before the first bar moves and its callbacks run. A centred map gives a negative
    // start: with -40 and a distance of 10 the bar receives -30 and clamps it to 0.
    const CRect view = GetViewofMap();
    const CItemRegistryWatch watch(this);
    if (m_vbar && distance.cy != 0) m_vbar->SetScrollPos(view.top + distance.cy, 0);
    if (watch.IsAlive() && m_hbar && distance.cx != 0) m_hbar->SetScrollPos(view.left + distance.cx, 0);
}

// ---- setters -----------------------------------------------------------------------

void CItemScrollView::SetMapSize(const CSize& size) {
    if (!m_map) return;
    CNotifyScope scope(this);
    // The new size reaches RefreshItems through the map module's OnChangedRect; the scope holds
    // back the reports until ranges, bars and map agree again.
    m_map->SetRect(CRect(m_map->GetRect().TopLeft(), size));
}

CSize CItemScrollView::GetMapSize() const {
    return m_map ? m_map->GetSize() : CSize(0, 0);
}

CRect CItemScrollView::GetViewofMap() const {
    if (!m_client || !m_map) return CRect(0, 0, 0, 0);
    CRect view(CPoint(0, 0), m_client->GetSize());
    // The client's area in map coordinates: a map at (-30,-50) in a client of 200 x 100 gives
    // (30,50,230,150). A centred map gives a negative left or top.
    view.OffsetRect(-m_map->GetRect().TopLeft());
    return view;
}

void CItemScrollView::SetViewPosition(const CPoint& point, int time) {
    const CItemRegistryWatch watch(this);
    // No scope is opened here, so each bar's move is reported by itself unless the caller holds
    // one.
    if (m_vbar) m_vbar->SetScrollPos(point.y, time);
    if (watch.IsAlive() && m_hbar) m_hbar->SetScrollPos(point.x, time);
}

void CItemScrollView::SetViewPositionCenter(const CPoint& point, int time) {
    const CSize client = m_client ? m_client->GetSize() : CSize(0, 0);
    // For a client of 200 x 100, the point (300,300) gives the position (200,250); near the map's
    // edges the bars clamp it, and the point is then off the centre.
    SetViewPosition(CPoint(point.x - client.cx / 2, point.y - client.cy / 2), time);
}

void CItemScrollView::SetClientBlank(const CRect& blank) {
    if (blank == m_layout.rcClientBlank) return;
    CNotifyScope scope(this);
    m_layout.rcClientBlank = blank;
    RefreshItems();
}

const CRect& CItemScrollView::GetClientRect() const {
    // The result is a reference, so the empty rectangle has to outlive the call.
    static const CRect none(0, 0, 0, 0);
    return m_client ? m_client->GetRect() : none;
}

void CItemScrollView::SetLayout(const CLayout& layout) {
    if (layout == m_layout) return;
    // Stored even before creation, when RefreshItems returns early; the layout at the end of
    // OnCreateEnd then uses it.
    m_layout = layout;
    RefreshItems();
}

void CItemScrollView::SetProperty(const CProperty& property) {
    if (property == m_property) return;
    m_property = property;
    // Centring may have changed. A drag under way keeps its kind, as the property is read again
    // only at the next press.
    RefreshItems();
}

void CItemScrollView::SetScrollBarVisible(VHMODE mode, enumSCROLLBARMODE visible) {
    // The mode is used as an array index and its type can hold any int, so it is checked before
    // the layout is touched.
    if (IsBarMode(mode)) SetScrollBarSetting(mode, m_layout.bar[mode].nWH, visible);
}

CItemScrollView::enumSCROLLBARMODE CItemScrollView::GetScrollBarVisible(VHMODE mode) const {
    return IsBarMode(mode) ? m_layout.bar[mode].mode : SCROLLBARMODE_HIDE;
}

void CItemScrollView::SetScrollBarWH(VHMODE mode, int wh) {
    if (IsBarMode(mode)) SetScrollBarSetting(mode, wh, m_layout.bar[mode].mode);
}

void CItemScrollView::SetScrollBarSetting(VHMODE mode, int wh, enumSCROLLBARMODE visible) {
    if (!IsBarMode(mode)) return;
    CLayout::CBar& bar = m_layout.bar[mode];
    // bar refers into m_layout itself, so the old values are copied before they are overwritten.
    const CLayout::CBar before = bar;
    // A negative width keeps the old one, while the mode given with it still applies.
    if (wh >= 0) bar.nWH = wh;
    bar.mode = visible;
    if (bar.nWH != before.nWH || bar.mode != before.mode) RefreshItems();
}

void CItemScrollView::SetScrollButtonStep(VHMODE mode, int step) {
    // The bars are made at the first creation; a step given before that has no effect and is not
    // remembered.
    if (CItemScrollBar* bar = GetScrollBar(mode)) bar->SetMoveValue(step);
}

void CItemScrollView::SetMouseWheelMoveVal(VHMODE mode, int value) {
    if (CItemScrollBar* bar = GetScrollBar(mode)) bar->SetMouseWheelMoveVal(value);
}

int CItemScrollView::GetMouseWheelMoveVal(VHMODE mode) const {
    const CItemScrollBar* bar = GetScrollBar(mode);
    return bar ? bar->GetMouseWheelMoveVal() : 0;
}

void CItemScrollView::SetDragOverMoveValue(int x, int y) {
    // The move values are kept in the client's module, so they too can be set only once the client
    // has been made.
    if (auto* module = m_client ? CIIScrollViewClientItem::GetModule(m_client) : nullptr)
        module->SetDragOverMoveValue(x, y);
}

void CItemScrollView::GetDragOverMoveValue(int& x, int& y) const {
    x = y = 0;
    if (const auto* module = m_client ? CIIScrollViewClientItem::GetModule(m_client) : nullptr)
        module->GetDragOverMoveValue(x, y);
}

CItemScrollBar* CItemScrollView::GetScrollBar(VHMODE mode) const {
    if (mode == CItemScrollBar::VHMODE_V) return m_vbar;
    if (mode == CItemScrollBar::VHMODE_H) return m_hbar;
    return nullptr;
}

void CItemScrollView::GetVHScrollBarRect(CRect* vertical, CRect* horizontal) const {
    const auto shown = [](const CItemScrollBar* bar) {
        return bar && bar->IsVisible() ? bar->GetRect() : CRect(0, 0, 0, 0);
    };
    if (vertical) *vertical = shown(m_vbar);
    if (horizontal) *horizontal = shown(m_hbar);
}

bool CItemScrollView::IsOperating() const {
    if (!IsCreated()) return false;
    // Only the bars count here; a drag on the map does not.
    return (m_vbar && m_vbar->IsOperating()) || (m_hbar && m_hbar->IsOperating());
}
