// CItemScrollView: a large content item, the map, seen through a smaller
// client item, with a vertical and a horizontal scroll bar shown by a
// per-bar rule. The map is a child of the client and sits at (-horizontal
// position, -vertical position) in it; its size is the content's size.
//
// Children (made on the first creation, kept when the view is destroyed so
// that it can be created again, deleted with it):
//   vertical bar    first child: the first to get a wheel nobody took
//   horizontal bar
//   client          the viewport; an OLE drop target that scrolls when a
//                   drag hovers near its edges
//   map             in the client; a press on it may start a map drag
//   right-bottom    the corner between the two bars
//
// A press on the map starts the drag the property names: a rubber-band
// extent selection (an item on the map that spans the press and the
// pointer, scrolling the view while the pointer is outside the client) or
// a map scroll (which does nothing by itself). The items under the band
// are found through the map's table of child rectangles
// (CItem::FindChildrenInRect), so a move costs what the band covers, not
// what the map holds.
//
// Reports: OnScrollViewMapSizeChanged and OnScrollViewChangedView(sizeChanged)
// once per operation (a notify scope, as in the slider), and
// OnScrollViewExtentSelectItemCreated / OnScrollViewExtentSelectChanged
// during an extent selection.
#pragma once

#include "controls/CItemScrollBar.h"
#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRPassCounter.h"
#include "platform/CRTimer.h"

#include <memory>

class CItemScrollView : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemScrollView, CItem)
public:
    using VHMODE = CItemScrollBar::VHMODE;

    enum enumSCROLLBARMODE : int {
        SCROLLBARMODE_HIDE = 0,
        SCROLLBARMODE_SHOW = 1,
        SCROLLBARMODE_AUTO = 2,  // shown when the map does not fit
    };

    class CLayout {
    public:
        struct CBar {
            int nWH = 18;  // the vertical bar's width, the horizontal bar's height
            enumSCROLLBARMODE mode = SCROLLBARMODE_AUTO;
        };

        CLayout() { SetDefault(); }
        void SetDefault();
        bool operator==(const CLayout& other) const;
        bool operator!=(const CLayout& other) const { return !(*this == other); }

        CRect rcMargin;       // from the view's edges to the area of bars and client
        CRect rcClientBlank;  // from that area's edges (or the bars) to the client
        CBar bar[2];          // indexed by VHMODE, vertical first
    };

    class CProperty {
    public:
        enum enumMAPDRAG : int {
            MAPDRAG_NONE = 0,
            MAPDRAG_EXTENTSELECT = 1,
            MAPDRAG_MAPSCROLL = 2,
        };

        CProperty() { SetDefault(); }
        void SetDefault() { m_bits = 0; }
        bool operator==(const CProperty& other) const { return m_bits == other.m_bits; }
        bool operator!=(const CProperty& other) const { return !(*this == other); }

        int GetMapDragKind() const { return m_bits & 3; }
        void SetMapDragKind(int kind) { m_bits = (m_bits & ~3) | (kind & 3); }
        // A map smaller than the client is centred instead of put at the top-left.
        bool IsCenterMap() const { return (m_bits & 4) != 0; }
        void SetCenterMap(bool center) { m_bits = center ? (m_bits | 4) : (m_bits & ~4); }

    private:
        int m_bits;
    };

    // On each bar: a scroll movement moves the map.
    class CIIScrollBar : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIScrollBar)
    public:
        explicit CIIScrollBar(CItem* item) : CItemHookModule(item) {}
        void OnScrollBarPositionChanged(bool byUser) override;
    };

    // On the map: its size changes lay the view out again; presses start,
    // moves drive and releases end the map drag.
    class CIIScrollViewMap : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIScrollViewMap)
    public:
        // Also makes the map keep the mouse while the button is held.
        explicit CIIScrollViewMap(CItem* item);

        void OnChangedRect() override;
        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnLButtonUp(UINT nFlags, CPoint point) override;
        void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
        void OnCaptureChanged() override;
    };

    // On the client: an OLE drag resting near an edge scrolls the view.
    class CIIScrollViewClientItem : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIScrollViewClientItem)
    public:
        // Also makes the client a drop target that hears its children's drags.
        explicit CIIScrollViewClientItem(CItem* item);

        // Negative values become 0.
        void SetDragOverMoveValue(int x, int y);
        void GetDragOverMoveValue(int& x, int& y) const {
            x = m_moveX;
            y = m_moveY;
        }

        void OnDragPeriodic(COleDataObject* data) override;

        int m_sideLeft = 20;
        int m_sideTop = 20;
        int m_sideRight = 20;
        int m_sideBottom = 20;

    private:
        int m_moveX = 10;
        int m_moveY = 10;
    };

    // A drag on the map, from a press to the release or the capture's loss.
    class CMapDragBase : public std::enable_shared_from_this<CMapDragBase> {
    public:
        CMapDragBase(CItemScrollView* view, const CPoint& start) : m_view(view), m_start(start) {}
        CMapDragBase(const CMapDragBase&) = delete;
        CMapDragBase& operator=(const CMapDragBase&) = delete;
        virtual ~CMapDragBase() = default;
        virtual void OnDragBegin() = 0;
        virtual void OnDragMouseMove(const CPoint& point) = 0;

        CItemScrollView* GetView() const { return m_view; }
        const CPoint& GetStartPoint() const { return m_start; }

    private:
        CItemScrollView* m_view;
        CPoint m_start;  // map coordinates
    };

    // The rubber band: an item on the map spanning the press and the
    // pointer, and an automatic scroll (at most every 100 ms, also from its
    // 50 ms timer while the pointer rests) while the pointer is outside the
    // client.
    class CMapDragExtentSelect : public CMapDragBase, public CRTimer {
    public:
        CMapDragExtentSelect(CItemScrollView* view, const CPoint& start);
        ~CMapDragExtentSelect() override;

        void OnDragBegin() override;
        void OnDragMouseMove(const CPoint& point) override;
        void OnTimer() override;
        CItem* GetExtentSelect() const { return m_extentSelect; }

    private:
        void Update();
        // False when the view died on the way.
        bool AutoScroll();

        CItem* m_extentSelect;
        CRPassCounter m_lastAutoScroll;
    };

    class CMapDragMapScroll : public CMapDragBase {
    public:
        using CMapDragBase::CMapDragBase;
        void OnDragBegin() override {}
        void OnDragMouseMove(const CPoint&) override {}
    };

    CItemScrollView() = default;
    ~CItemScrollView() override;

    void SetMapSize(const CSize& size);
    CSize GetMapSize() const;
    // The visible part of the map, in map coordinates.
    CRect GetViewofMap() const;
    // Clamped; animated over `time` ms when above 0.
    void SetViewPosition(const CPoint& point, int time);
    void SetViewPositionCenter(const CPoint& point, int time);
    void SetClientBlank(const CRect& blank);
    const CRect& GetClientBlank() const { return m_layout.rcClientBlank; }
    const CRect& GetClientRect() const;
    void SetLayout(const CLayout& layout);
    const CLayout& GetLayout() const { return m_layout; }
    void SetProperty(const CProperty& property);
    const CProperty& GetProperty() const { return m_property; }
    void SetScrollBarVisible(VHMODE mode, enumSCROLLBARMODE visible);
    enumSCROLLBARMODE GetScrollBarVisible(VHMODE mode) const;
    // Negative thicknesses are ignored.
    void SetScrollBarWH(VHMODE mode, int wh);
    void SetScrollBarSetting(VHMODE mode, int wh, enumSCROLLBARMODE visible);
    void SetScrollButtonStep(VHMODE mode, int step);
    void SetMouseWheelMoveVal(VHMODE mode, int value);
    int GetMouseWheelMoveVal(VHMODE mode) const;
    void SetDragOverMoveValue(int x, int y);
    void GetDragOverMoveValue(int& x, int& y) const;
    // Null for a mode other than the two.
    CItemScrollBar* GetScrollBar(VHMODE mode) const;
    CItem* GetClientCItem() const { return m_client; }
    CItem* GetMap() const { return m_map; }
    CItem* GetRightBottomItem() const { return m_rightBottom; }
    void GetVHScrollBarRect(CRect* vertical, CRect* horizontal) const;
    CItem* GetExtentSelect() const;
    bool GetExtentSelectRect(CRect& rect) const;
    bool IsOperating() const;
    // Scrolling moves the pixels already drawn and draws only the uncovered
    // strip when the client shows nothing but a map that covers it and
    // nothing lies over the client (on by default). Turn it off when an
    // ancestor of the view draws over the client after its children.
    void SetScrollByCopy(bool byCopy) { m_scrollByCopy = byCopy; }
    bool IsScrollByCopy() const { return m_scrollByCopy; }

    // The map's parent's parent.
    static CItemScrollView* GetScrollViewByMap(const CItem* map);
    // The view size that shows exactly that map.
    static CSize CalcJustScrollViewSize(const CSize& map, const CLayout& layout);
    static void CalcPartsRect(const CSize& view, const CSize& map, const CLayout& layout, CRect& vbar, CRect& hbar,
                              CRect& client);

    void OnCreateEnd() override;
    void OnChangedRect() override;

    // Virtual operations that CItemScrollView adds, in slot order.
    virtual CItem* NewMap();
    virtual CItem* NewClientItem();
    virtual CItemScrollBar* NewScrollBar(VHMODE mode);
    virtual CItem* NewExtentSelect();
    virtual CItem* NewRightBottomItem();
    virtual CMapDragBase* NewMapDrag(const CPoint& start);

private:
    class CNotifyScope {
    public:
        explicit CNotifyScope(CItemScrollView* view);
        CNotifyScope(const CNotifyScope&) = delete;
        CNotifyScope& operator=(const CNotifyScope&) = delete;
        ~CNotifyScope();

    private:
        CItemScrollView* m_view;
        CSize m_mapSize;
        CRect m_viewOfMap;
    };

    void RefreshItems();
    void ProcMapItemSetRect();
    // Whether the map's move to `placed` can copy pixels; the client's
    // visible part (base coordinates) goes to `area`.
    bool IsScrollByCopyPossible(const CRect& placed, CRect& area) const;
    void PlaceBar(CItemScrollBar* bar, const CRect& rect, int mapExtent, int clientExtent);
    // Scrolls both bars by the distance at once.
    void ScrollBy(const CSize& distance);
    void BeginMapDrag(const CPoint& start);
    void EndMapDrag();
    void MoveMapDrag(const CPoint& point);
    static bool IsBarMode(VHMODE mode) { return mode == CItemScrollBar::VHMODE_V || mode == CItemScrollBar::VHMODE_H; }

    CItemScrollBar* m_vbar = nullptr;
    CItemScrollBar* m_hbar = nullptr;
    CItem* m_client = nullptr;
    CItem* m_map = nullptr;
    CItem* m_rightBottom = nullptr;
    int m_notifyDepth = 0;
    CLayout m_layout;
    CProperty m_property;
    // Shared, so that a drag whose own callback ends it (a handler that
    // releases the capture) lives until that callback returns.
    std::shared_ptr<CMapDragBase> m_mapDrag;
    bool m_placingMap = false;  // the map's rectangle change is the view's own
    bool m_scrollByCopy = true;
};
